// Damaged model images fail cleanly: no read outside the image (the
// sanitizer build checks), a message, and an empty model.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kitformats/mv1_reader.h"
#include "kitformats/mv1_writer.h"
#include "mv1_fixture.h"

namespace {

using mv1test::GetWord;
using mv1test::PutWord;
using Image = std::vector<uint8_t>;

uint32_t Header(const Image& image, int word) { return GetWord(image, 4 * word); }
void SetHeader(Image* image, int word, uint32_t v) { PutWord(image, 4 * word, v); }
uint32_t FirstFrame(const Image& image) { return Header(image, kHwFirstFrame); }
uint32_t SecondFrame(const Image& image) { return GetWord(image, FirstFrame(image) + 4); }
uint32_t Field(const Image& image, uint32_t record, int word) { return GetWord(image, record + 4 * word); }
void SetField(Image* image, uint32_t record, int word, uint32_t v) { PutWord(image, record + 4 * word, v); }
uint32_t MeshRecord(const Image& image, int i) {
  uint32_t at = Header(image, kHwFirstMesh);
  for (int k = 0; k < i; ++k) at = GetWord(image, at + 4);
  return at;
}

struct Damage {
  const char* name;
  std::function<void(Image*)> apply;
};

const Damage kDamages[] = {
    {"header_cut_short", [](Image* i) { i->resize(100); }},
    {"frame_count_too_large", [](Image* i) { SetHeader(i, kHwFrameCount, 0xFFFFFFFF); }},
    {"frame_count_one_more", [](Image* i) { SetHeader(i, kHwFrameCount, Header(*i, kHwFrameCount) + 1); }},
    {"frame_count_one_less", [](Image* i) { SetHeader(i, kHwFrameCount, Header(*i, kHwFrameCount) - 1); }},
    {"first_frame_past_the_end", [](Image* i) { SetHeader(i, kHwFirstFrame, static_cast<uint32_t>(i->size()) - 8); }},
    {"first_frame_far_outside", [](Image* i) { SetHeader(i, kHwFirstFrame, 0xFFFFFFF0u); }},
    {"frame_list_cycles", [](Image* i) { SetField(i, SecondFrame(*i), 1, FirstFrame(*i)); }},
    {"frame_links_to_itself", [](Image* i) { SetField(i, FirstFrame(*i), 1, FirstFrame(*i)); }},
    {"frame_index_repeated", [](Image* i) { SetField(i, SecondFrame(*i), 3, 0); }},
    {"frame_index_out_of_range", [](Image* i) { SetField(i, SecondFrame(*i), 3, 7); }},
    {"frame_parent_cycle", [](Image* i) { SetField(i, FirstFrame(*i), 14, SecondFrame(*i)); }},
    {"frame_sibling_cycle",
     [](Image* i) {
       SetField(i, SecondFrame(*i), 18, SecondFrame(*i));  // the arm is its own next sibling
     }},
    {"frame_previous_sibling_cycle",
     [](Image* i) {
       SetField(i, FirstFrame(*i), 17, SecondFrame(*i));  // root <-> arm as previous siblings
       SetField(i, SecondFrame(*i), 17, FirstFrame(*i));
     }},
    {"top_level_sibling_cycle", [](Image* i) { SetField(i, FirstFrame(*i), 18, FirstFrame(*i)); }},
    {"frame_parent_not_a_frame", [](Image* i) { SetField(i, SecondFrame(*i), 14, SecondFrame(*i) + 4); }},
    {"frame_name_outside_strings", [](Image* i) { SetField(i, FirstFrame(*i), 2, 8); }},
    {"string_block_past_the_end", [](Image* i) { SetHeader(i, kHwStringSize, static_cast<uint32_t>(i->size())); }},
    {"name_without_terminator",
     [](Image* i) {
       const uint32_t start = Header(*i, kHwStringOffset);
       const uint32_t size = Header(*i, kHwStringSize);
       for (uint32_t k = start; k < start + size; ++k) (*i)[k] = 'x';
     }},
    {"frame_mesh_count_too_large", [](Image* i) { SetField(i, FirstFrame(*i), 39, 5); }},
    {"frame_vertex_data_outside",
     [](Image* i) { SetField(i, SecondFrame(*i), 49, static_cast<uint32_t>(i->size()) - 10); }},
    {"frame_position_count_huge", [](Image* i) { SetField(i, SecondFrame(*i), 47, 0x7FFFFFFF); }},
    {"frame_normal_count_huge", [](Image* i) { SetField(i, SecondFrame(*i), 48, 0x40000000); }},
    {"weight_slots_huge", [](Image* i) { SetField(i, SecondFrame(*i), 44, 3u | (0xFFFFu << 16)); }},
    {"frame_bone_list_outside", [](Image* i) { SetField(i, SecondFrame(*i), 41, 3); }},
    {"frame_skin_bone_misaligned",
     [](Image* i) { SetField(i, SecondFrame(*i), 40, Header(*i, kHwFirstSkinBone) + 4); }},
    {"raw_block_past_the_end",
     [](Image* i) {
       SetHeader(i, kHwRawASize, 64);
       SetHeader(i, kHwRawAOffset, static_cast<uint32_t>(i->size()) - 8);
     }},
    {"mesh_position_index_out_of_range", [](Image* i) { SetField(i, SecondFrame(*i), 47, 2); }},
    {"mesh_vertex_count_huge", [](Image* i) { SetField(i, MeshRecord(*i, 0), 16, 0x7FFFFFFF); }},
    {"mesh_vertex_data_missing", [](Image* i) { SetField(i, MeshRecord(*i, 0), 18, 0); }},
    {"mesh_face_count_too_small", [](Image* i) { SetField(i, MeshRecord(*i, 1), 17, 1); }},
    {"mesh_frame_not_a_frame", [](Image* i) { SetField(i, MeshRecord(*i, 0), 3, 12); }},
    {"triangle_index_out_of_range",
     [](Image* i) {
       const uint32_t list = Header(*i, kHwFirstList);
       const uint32_t data = Field(*i, list, 6);
       (*i)[data + 4] = 9;  // byte-wide vertex indices (4), then byte-wide triangle indices
     }},
    {"triangle_list_vertex_out_of_range",
     [](Image* i) {
       const uint32_t list = Header(*i, kHwFirstList);
       (*i)[Field(*i, list, 6)] = 4;
     }},
    {"triangle_list_without_mesh", [](Image* i) { SetField(i, Header(*i, kHwFirstList), 3, 0); }},
    {"list_totals_too_small", [](Image* i) { SetHeader(i, kHwListIndexCount, 3); }},
    {"face_total_too_small", [](Image* i) { SetHeader(i, kHwFaceCount, 1); }},
    {"normal_total_too_small", [](Image* i) { SetHeader(i, kHwNormalCount, 1); }},
    {"position_total_too_small", [](Image* i) { SetHeader(i, kHwPositionBytes, 12); }},
    {"material_layer_count_too_large", [](Image* i) { SetField(i, Header(*i, kHwFirstMaterial), 22, 9); }},
    {"toon_record_outside", [](Image* i) { SetField(i, Header(*i, kHwFirstMaterial), 178, 0xFFFFFF00u); }},
    {"skin_bones_past_the_end", [](Image* i) { SetHeader(i, kHwSkinBoneCount, 0x10000000); }},
    {"skin_bone_frame_missing", [](Image* i) { SetField(i, Header(*i, kHwFirstSkinBone), 3, 9); }},
    {"bone_use_past_the_table", [](Image* i) { SetField(i, Header(*i, kHwFirstSkinBone), 16, 5); }},
    {"bone_list_entry_not_a_bone", [](Image* i) { PutWord(i, Header(*i, kHwBoneListOffset), 4); }},
    {"shape_vertices_past_total", [](Image* i) { SetField(i, Header(*i, kHwShapeBlock), 6, 1); }},
    {"shape_vertex_stride_too_small", [](Image* i) { SetField(i, Header(*i, kHwShapeBlock), 11, 4); }},
    {"shape_block_outside", [](Image* i) { SetHeader(i, kHwShapeBlock, static_cast<uint32_t>(i->size()) - 4); }},
    {"physics_joint_body_missing",
     [](Image* i) {
       const uint32_t joint = Field(*i, Header(*i, kHwPhysicsBlock), 4);
       SetField(i, joint, 4, joint);
     }},
    {"key_set_count_too_large", [](Image* i) { SetHeader(i, kHwKeySetCount, 0x01000000); }},
    {"key_set_stride_too_small", [](Image* i) { SetHeader(i, kHwKeySetStride, 8); }},
    {"key_data_outside",
     [](Image* i) { PutWord(i, Header(*i, kHwFirstKeySet) + 4, static_cast<uint32_t>(i->size()) - 2); }},
    {"key_count_huge", [](Image* i) { PutWord(i, Field(*i, Header(*i, kHwFirstKeySet), 1), 0x7FFFFFFF); }},
    {"key_count_huge_uniform",
     [](Image* i) {
       const uint32_t set = Header(*i, kHwFirstKeySet);
       (*i)[set] = 3;  // a kind without values
       (*i)[set + 2] = kKeyUniform;
       PutWord(i, Field(*i, set, 1), 0x7FFFFFFF);
     }},
    {"key_time_header_out_of_table",
     [](Image* i) {
       const uint32_t set = Header(*i, kHwFirstKeySet);
       (*i)[set + 2] = kKeyTimesQuantised;
       (*i)[Field(*i, set, 1) + 4] = 0x30;
     }},
    {"key_data_total_too_small", [](Image* i) { SetHeader(i, kHwKeyDataBytes, 4); }},
    {"animation_target_frame_missing", [](Image* i) { SetField(i, Header(*i, kHwFirstAnimation), 2, 2); }},
    {"animation_index_out_of_range", [](Image* i) { SetField(i, Header(*i, kHwFirstAnimation), 0, 1); }},
    {"animation_key_set_misaligned",
     [](Image* i) { SetField(i, Header(*i, kHwFirstAnimation), 6, Header(*i, kHwFirstKeySet) + 4); }},
    {"animation_set_first_not_an_animation",
     [](Image* i) { SetField(i, Header(*i, kHwFirstAnimationSet), 6, Header(*i, kHwFirstAnimation) + 8); }},
    {"animation_count_too_large", [](Image* i) { SetHeader(i, kHwAnimationCount, 0x00FFFFFF); }},
};

class Mv1Damage : public ::testing::TestWithParam<Damage> {};

TEST_P(Mv1Damage, FailsCleanly) {
  Image image = Mv1WriteImage(mv1test::FullModel());
  ModelBase intact;
  ASSERT_EQ(mv1test::ReadImage(image, &intact).status, Mv1Status::kOk);
  GetParam().apply(&image);
  ModelBase back;
  back.frames.resize(3);  // left over from before: must be cleared
  const Mv1ReadResult r = mv1test::ReadImage(image, &back);
  EXPECT_EQ(r.status, Mv1Status::kDamaged);
  EXPECT_FALSE(r.message.empty());
  EXPECT_TRUE(back.frames.empty());
  EXPECT_TRUE(back.positions.empty());
}

INSTANTIATE_TEST_SUITE_P(Images, Mv1Damage, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

TEST(Mv1Damage, EveryTruncationFailsOrLoads) {
  // Cutting the image anywhere must never read past the cut; cuts that keep
  // every record whole may still load.
  const Image full = Mv1WriteImage(mv1test::FullModel());
  int failed = 0;
  for (size_t n = 0; n < full.size(); ++n) {
    const Image cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    ModelBase back;
    const Mv1ReadResult r = mv1test::ReadImage(cut, &back);
    if (n < 4) {
      EXPECT_EQ(r.status, Mv1Status::kNotMv1);
    } else if (r.status != Mv1Status::kOk) {
      EXPECT_EQ(r.status, Mv1Status::kDamaged);
      ++failed;
    }
  }
  EXPECT_GT(failed, static_cast<int>(full.size()) * 9 / 10);
}

TEST(Mv1Damage, WrongMagicIsNotAnMv1Image) {
  Image image = Mv1WriteImage(mv1test::FullModel());
  image[3] = '2';
  ModelBase back;
  const Mv1ReadResult r = mv1test::ReadImage(image, &back);
  EXPECT_EQ(r.status, Mv1Status::kNotMv1);
  EXPECT_TRUE(r.message.empty());
}

}  // namespace
