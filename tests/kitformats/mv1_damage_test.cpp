// Damaged model images fail cleanly: no read outside the image (the
// sanitizer build checks), a message, and an empty model.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kitformats/mv1_reader.h"
#include "kitformats/mv1_writer.h"
#include "mv1_fixture.h"

namespace {

using mv1test::GetWord;
using mv1test::PutWord;
using Image = std::vector<uint8_t>;

// Header words are 32-bit and numbered from the start of the image: word n sits at byte 4 * n, and
// the kHw constants are such word numbers.
uint32_t Header(const Image& image, int word) { return GetWord(image, 4 * word); }
void SetHeader(Image* image, int word, uint32_t v) { PutWord(image, 4 * word, v); }
uint32_t FirstFrame(const Image& image) { return Header(image, kHwFirstFrame); }
// Follows word 1 of the first frame record, the link the damage cases below rewrite to form
// cycles, to reach the second frame (the arm).
uint32_t SecondFrame(const Image& image) { return GetWord(image, FirstFrame(image) + 4); }
// Reads word `word` of the record that starts at byte offset `record`.
uint32_t Field(const Image& image, uint32_t record, int word) { return GetWord(image, record + 4 * word); }
void SetField(Image* image, uint32_t record, int word, uint32_t v) { PutWord(image, record + 4 * word, v); }
// Starts at the header's first mesh and follows word 1 of each mesh record i times, so i 1 takes
// one hop; no bounds are checked, so it must run before any damage is applied.
uint32_t MeshRecord(const Image& image, int i) {
  uint32_t at = Header(image, kHwFirstMesh);
  for (int k = 0; k < i; ++k) at = GetWord(image, at + 4);
  return at;
}

// `name` becomes the test name; `apply` edits the image in place.
struct Damage {
  const char* name;
  std::function<void(Image*)> apply;
};

// Each entry breaks one part of an image written from FullModel, and the reader must answer
// kDamaged. Offsets built from i->size() keep the damage just past the end, whatever length the
// image has.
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
       // Every byte of the string block becomes 'x', so no name in the block ends in a zero byte.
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
       // A 64-byte raw block that starts 8 bytes before the end runs 56 bytes past it.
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
       // Word 6 of a list record holds the offset of the list's index data.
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
       // Word 4 of the physics block gives the first joint; pointing the joint's own word 4 back
       // at the joint makes its body reference name a record that is not a rigid body.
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
       // A huge key count on a set whose kind carries no values and whose keys are marked uniform
       // must still be refused.
       const uint32_t set = Header(*i, kHwFirstKeySet);
       (*i)[set] = 3;  // a kind without values
       (*i)[set + 2] = kKeyUniform;
       // Word 1 of a key set holds the offset of its key data, whose first word is written here.
       PutWord(i, Field(*i, set, 1), 0x7FFFFFFF);
     }},
    {"key_time_header_out_of_table",
     [](Image* i) {
       // With times marked quantised, byte 4 of the key data is set to 0x30, which the reader must
       // refuse as outside the quantised time table.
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

// The intact image is read first, so a later failure can only come from the damage; `back` is read
// into only once the damage is in place.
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

// The test takes its name from Damage::name, which is why every name is letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Images, Mv1Damage, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

// Stores v in `bytes` little-endian bytes.
void PutWidth(Image* image, uint32_t offset, uint32_t bytes, uint32_t v) {
  // Writes the low `bytes` bytes of v, lowest first; higher bytes are dropped, e.g. bytes 2 and v
  // 0x0104 store 04 01. There is no bounds check.
  for (uint32_t k = 0; k < bytes; ++k) (*image)[offset + k] = static_cast<uint8_t>(v >> (8 * k));
}
// A reference to record n of a consecutive run (n = -1: the slot before it).
uint32_t RunRef(uint32_t first, uint32_t stride, int n) { return first + static_cast<uint32_t>(n) * stride; }

// Vertex 0 of the arm's mesh (mesh 1): its position index, or with
// `normal` its normal index, each as wide as the mesh's flags say.
void SetMeshVertexIndex(Image* image, bool normal, int v) {
  // Word 15 of the mesh record holds the flags giving both index widths, word 18 the vertex data
  // offset and word 16 the vertex count. The shared-colour flag puts 8 bytes in front of the
  // indices, and normal indices follow all the position indices. Example: 4 vertices, 1-byte
  // position indices, shared colour: normal index 0 sits at data + 8 + 4.
  const uint32_t mesh = MeshRecord(*image, 1);
  const uint32_t flags = Field(*image, mesh, 15);
  const uint32_t positionBytes = Mv1MeshIndexBytes(flags & kMeshPositionIndexMask);
  const uint32_t normalBytes = Mv1MeshIndexBytes((flags >> kMeshNormalIndexShift) & 3);
  uint32_t at = Field(*image, mesh, 18) + ((flags & kMeshSharedColour) ? 8 : 0);
  if (normal) at += Field(*image, mesh, 16) * positionBytes;
  PutWidth(image, at, normal ? normalBytes : positionBytes, static_cast<uint32_t>(v));
}

// The first triangle list's vertex 0 (an index into its mesh's vertices),
// or with `triangle` its triangle index 0 (an index into the list's
// vertices), after the list's bone header.
void SetListIndex(Image* image, bool triangle, int v) {
  // The list record keeps a 16-bit type at +16, a width byte at +18 and a 16-bit vertex count at
  // +20. Types 1 and 2 begin their data with a 16-bit count and that many 16-bit entries, and type
  // 3 with two bytes. Bits 0-1 of the width byte code the vertex index width and bits 2-3 the
  // triangle index width, and triangle indices follow all `count` vertex indices.
  const uint32_t list = Header(*image, kHwFirstList);
  const uint32_t type = LoadU16(image->data() + list + 16);
  const uint32_t widths = (*image)[list + 18];
  const uint32_t count = LoadU16(image->data() + list + 20);
  uint32_t at = Field(*image, list, 6);
  if (type == 1 || type == 2) at += 2 + 2 * LoadU16(image->data() + at);
  if (type == 3) at += 2;
  const uint32_t vertexBytes = Mv1ListVertexIndexBytes(widths & 3);
  if (triangle) at += count * vertexBytes;
  PutWidth(image, at, triangle ? Mv1ListTriangleIndexBytes((widths >> 2) & 3) : vertexBytes, static_cast<uint32_t>(v));
}

// An index (or a first-plus-count) the reader checks against a count: at
// firstBad - 1 the model loads; at firstBad it fails for `reason`, and so
// does -1 where the field is an index (for a reference into a run of
// records: the slot before the first).
struct Bound {
  const char* name;
  std::function<void(Image*, int)> set;
  // The smallest value that must fail; firstBad - 1 must still load.
  int firstBad;
  // Set where the field is an index or a record reference, so -1 (or the slot before the run) must
  // also fail.
  bool minusOneFails;
  // Matched as a substring of the reader's message, so the message may carry more context around
  // it.
  const char* reason;
};

// Counts in FullModel: 2 frames (root, arm), 2 meshes (root's, arm's) of 4
// vertices over their frame's 4 positions and 4 normals, 2 skin bones, a
// skin-bone reference table of 2, a bone-use table of 2, 1 shape frame with
// 1 shape mesh, 2 key sets, 1 animation, 1 animation set.
const Bound kBounds[] = {
    {"frame_record_index", [](Image* i, int v) { SetField(i, SecondFrame(*i), 3, v); }, 2, true,
     "frame index out of range"},
    {"mesh_record_index", [](Image* i, int v) { SetField(i, MeshRecord(*i, 1), 2, v); }, 2, true,
     "mesh index out of range"},
    {"skin_bone_frame", [](Image* i, int v) { SetField(i, Header(*i, kHwFirstSkinBone), 3, v); }, 2, true,
     "skin bone names a missing frame"},
    {"mesh_position_index", [](Image* i, int v) { SetMeshVertexIndex(i, false, v); }, 4, false,
     "mesh position index out of range"},
    {"mesh_normal_index", [](Image* i, int v) { SetMeshVertexIndex(i, true, v); }, 4, false,
     "mesh normal index out of range"},
    {"triangle_list_vertex", [](Image* i, int v) { SetListIndex(i, false, v); }, 4, false,
     "triangle list vertex out of range"},
    {"triangle_index", [](Image* i, int v) { SetListIndex(i, true, v); }, 4, false, "triangle index out of range"},
    {"animation_target_frame", [](Image* i, int v) { SetField(i, Header(*i, kHwFirstAnimation), 2, v); }, 2, true,
     "animation targets a missing frame"},
    {"animation_record_index", [](Image* i, int v) { SetField(i, Header(*i, kHwFirstAnimation), 0, v); }, 1, true,
     "animation index out of range"},
    {"bone_list_skin_bone",
     [](Image* i, int v) {
       // With v -1 the unsigned product wraps, so RunRef gives the offset one record before the
       // first skin bone; with v 2 it is one past the last of the two.
       PutWord(i, Header(*i, kHwBoneListOffset), RunRef(Header(*i, kHwFirstSkinBone), kMv1SkinBoneBytes, v));
     },
     2, true, "reference to a missing skin bone"},
    {"frame_skin_bone",
     [](Image* i, int v) {
       SetField(i, SecondFrame(*i), 40, RunRef(Header(*i, kHwFirstSkinBone), kMv1SkinBoneBytes, v));
     },
     2, true, "reference to a missing skin bone"},
    {"skin_bone_first_use",  // skin bone 0 has one use
     [](Image* i, int v) {
       // Word 18 of a skin bone holds a reference into the bone-use table of 2 entries.
       SetField(i, Header(*i, kHwFirstSkinBone), 18, RunRef(Header(*i, kHwBoneUseOffset), kMv1BoneUseBytes, v));
     },
     2, true, "reference to a missing bone-use entry"},
    {"frame_first_bone_reference",  // with one reference
     [](Image* i, int v) {
       // The arm's reference count is set to 1 first, so a first reference at entry 1 is the last
       // that fits the table of 2 and entry 2 is the first that does not.
       SetField(i, SecondFrame(*i), 41, 1);
       SetField(i, SecondFrame(*i), 42, RunRef(Header(*i, kHwBoneListOffset), 4, v));
     },
     2, true, "reference to a missing skin-bone reference"},
    {"animation_first_key_set",
     [](Image* i, int v) {
       // The key-set stride comes from the header rather than a constant, so the reference lands
       // on record boundaries.
       SetField(i, Header(*i, kHwFirstAnimation), 6,
                RunRef(Header(*i, kHwFirstKeySet), Header(*i, kHwKeySetStride), v));
     },
     2, true, "reference to a missing key set"},
    {"animation_set_first_animation",
     [](Image* i, int v) {
       // There is one animation, so record 0 loads and record 1 is already past the run.
       SetField(i, Header(*i, kHwFirstAnimationSet), 6,
                RunRef(Header(*i, kHwFirstAnimation), Header(*i, kHwAnimationStride), v));
     },
     1, true, "reference to a missing animation"},
    // Counts from a first record: the arm's meshes start at mesh 1, its
    // skin-bone references and skin bone 0's uses at entry 0, the arm's
    // shape frames and the shape frame's meshes at record 0.
    {"frame_mesh_count", [](Image* i, int v) { SetField(i, SecondFrame(*i), 39, v); }, 2, false,
     "frame meshes past the mesh count"},
    {"frame_bone_reference_count", [](Image* i, int v) { SetField(i, SecondFrame(*i), 41, v); }, 3, false,
     "frame bone list outside the skin-bone reference table"},
    {"skin_bone_use_count", [](Image* i, int v) { SetField(i, Header(*i, kHwFirstSkinBone), 16, v); }, 3, false,
     "skin bone uses past the bone-use table"},
    {"frame_shape_count", [](Image* i, int v) { PutWord(i, Field(*i, SecondFrame(*i), 54), v); }, 2, false,
     "frame shapes past the shape-frame count"},
    {"shape_frame_mesh_count", [](Image* i, int v) { SetField(i, Field(*i, Header(*i, kHwShapeBlock), 3), 5, v); }, 2,
     false, "shape frame meshes past the shape-mesh count"},
    {"top_level_count", [](Image* i, int v) { SetHeader(i, kHwTopLevelCount, v); }, 3, false,
     "too many top-level frames"},
    {"material_layer_count", [](Image* i, int v) { SetField(i, Header(*i, kHwFirstMaterial), 22, v); }, 9, false,
     "material has too many texture layers"},
};

class Mv1IndexBound : public ::testing::TestWithParam<Bound> {};

// Each case first loads with the last good value, then applies each bad value to a fresh copy of
// the intact image.
TEST_P(Mv1IndexBound, LoadsBelowTheBoundAndFailsAtIt) {
  const Bound& b = GetParam();
  const Image intact = Mv1WriteImage(mv1test::FullModel());
  Image image = intact;
  // For frame_record_index, with 2 frames, this writes 1, the arm's own index, which must load.
  b.set(&image, b.firstBad - 1);
  ModelBase back;
  // `back` is reused, so the empty-frames check after a failed read also shows that a model filled
  // by this successful load is cleared.
  const Mv1ReadResult last = mv1test::ReadImage(image, &back);
  EXPECT_EQ(last.status, Mv1Status::kOk) << last.message;

  std::vector<int> bad = {b.firstBad};
  if (b.minusOneFails) bad.push_back(-1);
  for (int v : bad) {
    SCOPED_TRACE(v);
    // The copy is reset before each bad value so that only one field differs from the intact
    // image.
    image = intact;
    b.set(&image, v);
    const Mv1ReadResult r = mv1test::ReadImage(image, &back);
    EXPECT_EQ(r.status, Mv1Status::kDamaged);
    EXPECT_NE(r.message.find(b.reason), std::string::npos) << r.message;
    EXPECT_TRUE(back.frames.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Images, Mv1IndexBound, ::testing::ValuesIn(kBounds),
                         [](const ::testing::TestParamInfo<Bound>& p) { return std::string(p.param.name); });

TEST(Mv1Damage, EveryTruncationFailsOrLoads) {
  // Cutting the image anywhere must never read past the cut; cuts that keep
  // every record whole may still load.
  const Image full = Mv1WriteImage(mv1test::FullModel());
  // Counts the cut lengths at which the reader refused the image.
  int failed = 0;
  for (size_t n = 0; n < full.size(); ++n) {
    // The cut holds exactly n bytes, so the sanitizer build reports any read past the cut.
    const Image cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    ModelBase back;
    const Mv1ReadResult r = mv1test::ReadImage(cut, &back);
    // Images shorter than 4 bytes must be classed as not MV1 rather than damaged.
    if (n < 4) {
      EXPECT_EQ(r.status, Mv1Status::kNotMv1);
    } else if (r.status != Mv1Status::kOk) {
      EXPECT_EQ(r.status, Mv1Status::kDamaged);
      ++failed;
    }
  }
  // More than nine in ten cut lengths must fail: a 2000-byte image needs over 1800 failures,
  // computed in integer arithmetic as size * 9 / 10.
  EXPECT_GT(failed, static_cast<int>(full.size()) * 9 / 10);
}

// Changing byte 3 must make the reader treat the image as another kind of file: kNotMv1 with an
// empty message, unlike damage, which always carries one.
TEST(Mv1Damage, WrongMagicIsNotAnMv1Image) {
  Image image = Mv1WriteImage(mv1test::FullModel());
  image[3] = '2';
  ModelBase back;
  const Mv1ReadResult r = mv1test::ReadImage(image, &back);
  EXPECT_EQ(r.status, Mv1Status::kNotMv1);
  EXPECT_TRUE(r.message.empty());
}

}  // namespace
