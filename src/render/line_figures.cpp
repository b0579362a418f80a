/*
 * Draws the figure row stage content gives for stage, section, actor 1's role and section frame.
 */
#include "render/line_figures.h"

#include "stage/content_loader.h"

void DrawLineFigures(const RenderView& v) {
  const GameState& s = v.state;
  const FigureRow* figure = FigureNow(StageContentOf(s.stageIndex), s.section, v.actors[1].role, s.sectionFrame);
  if (figure != nullptr) figure->draw(FigureView{s, v.actors, v.work});
}
