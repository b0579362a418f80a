// Reads PMD models (and the VMD motions beside them) into a ModelBase, in
// the same shape the MV1 reader gives, so one renderer and one animation
// player serve both.
//
// What a PMD model becomes:
//  - Frames: frame i is bone i (same name and parent); its translation is
//    its position minus its parent's, with no rotation, so its bind-pose
//    world matrix is a translation to the bone's model-space position.
//  - IK chains become the model's ikChains in file order (goal: the IK
//    bone, effector: its target bone, links as listed); links named
//    "左ひざ" or "右ひざ" (the knees) are marked to turn only about x.
//  - One more top-level frame, the last, holds the geometry (named after the
//    model, identity transform): one mesh per material that owns triangles
//    (material order), each with its own copy of the vertices it uses.
//    Every bone is a skin bone (skin bone i is frame i, offset the inverse
//    of its bind translation) and the geometry frame's bone list names them
//    in order, so a weight's bone slot is the bone's index. A vertex has two
//    weight slots: its first bone with weight/100 and its second bone with
//    the rest; a slot of weight 0 is left out, equal bones merge.
//  - A vertex's toonEdge is 1 unless its edge byte is 1 (the mesh carries
//    kMeshToonEdge); vertex colours are white.
//  - Materials "material%d": diffuse (with the alpha), specular, ambient and
//    power as stored, emissive black. Layer list 0 holds the colour texture.
//    Toon settings (hasToon): type 1; ints[0] the toon picture chosen below
//    (a texture index, -1 for none), ints[1..3] -1, 2, 1; value and value2
//    (outline width and dot width) 1 when the edge flag is set, else 0;
//    colour black.
//  - Shading (ModelMaterial::shading): toon 255 keeps plain lighting;
//    another toon index uses the first of its
//    pictures that loads, the model's own toon name for the index, then the
//    stock "toon01.bmp".."toon10.bmp", both in the model's directory, else
//    the kit's built-in ramp. The sphere map of the texture field (".sph"
//    multiplies, ".spa" adds) is used when its picture loads.
//  - Textures: one per distinct file name and use (colour, or toon picture
//    and sphere map). A material's "colour*sphere" field names both; a
//    single name is a colour texture or, by its extension, a sphere map.
//    Colour textures are handed to the request's loader (a failure or a
//    path that leaves the model's directory fails the load). Toon pictures
//    and sphere maps are optional: one the loader refuses, whose picture
//    does not decode, or whose name leaves the model's directory (that one
//    is never handed to the loader) counts as missing, leaves no texture and
//    never fails the load; without a loader none is used.
//  - Morphs: every morph but the base becomes a shape of the geometry frame
//    (shape k-1 for morph k when the base is first): its shape meshes list,
//    per mesh holding a copy of a morphed vertex, the mesh vertex (an index
//    within the mesh) with the position offset (normal offset zero). Of two
//    entries for one vertex in a morph the later wins. The shapes' vertices
//    are bounded by the file size (a file past the bound fails).
//  - Rigid bodies and joints are parsed and checked but not kept in the
//    model: physics never runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kitformats/model_base.h"
#include "kitformats/mv1_reader.h"
#include "kitformats/pmd_format.h"
#include "kitformats/vmd_format.h"

// Reads a whole PMD file into *out (no motions). kNotPmd without the magic;
// on failure *out is left empty.
PmdResult PmdReader(const ModelReadRequest& request, ModelBase* out);
// The same from parsed records.
PmdResult PmdBuildModel(const PmdFile& file, const ModelReadRequest& request, ModelBase* out);

// VMD motions as animation sets.
//
// A motion becomes one animation set named `name`, numbered by its position
// among the sets. Each keyed bone (matched by name, compared over VMD's 15
// name bytes) gets an animation with a quaternion rotation key set and, when
// any of its keys moves it, a translation key set (bind offset + key
// position). Key times are VMD frame numbers; keys of one bone are sorted by
// frame (of two on one frame the later in the file wins). The Bezier curves
// are baked: a segment with a curved channel gets in-between keys at every
// frame (at most kVmdBakedStepsPerSegment steps per segment, evenly spaced
// beyond that), so linear and spherical interpolation between the keys
// follows the curve. Keys of bones the model lacks are ignored. Morph keys
// of the model's shapes go into one more animation, of the geometry frame:
// a weight key set (kind kLinear, target kShape, targetWord the shape's
// number among the frame's shapes) per keyed shape, blended linearly; keys
// of morphs the model lacks are ignored. The set's length is its last key
// frame.
inline constexpr int kVmdBakedStepsPerSegment = 30;
int PmdAddMotion(ModelBase* model, const VmdMotion& motion, const std::string& name);
// An animation set with no animations (keeps the numbering of later
// motions when one motion cannot be read).
int PmdAddEmptyMotion(ModelBase* model, const std::string& name);

// Loads the motions "<fileName>%03d.vmd" beside the model (000, 001, ... up
// to the first number that cannot be read, at most 1000) as animation sets
// 0, 1, ...; readFile returns false when a file does not exist. A damaged
// motion becomes an empty set and a line in *messages. Returns the number of
// motions found.
using MotionFileReader = bool (*)(void* context, const std::string& path, std::vector<uint8_t>* bytes);
int PmdLoadMotions(ModelBase* model, MotionFileReader readFile, void* context, std::vector<std::string>* messages);
// The path of motion `number` of a model ("" when number is not 0..999).
std::string PmdMotionPath(const ModelBase& model, int number);
