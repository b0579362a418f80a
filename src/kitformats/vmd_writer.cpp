/*
 * Serializes a VmdMotion in the layout VmdParse reads: a signature and model name whose widths
 * follow oldSignature, then the bone and morph keys as records.
 */
#include "kitformats/vmd_writer.h"

#include "kitformats/pmd_bytes.h"

std::vector<uint8_t> VmdWriteFile(const VmdMotion& motion) {
  PmdByteWriter w;
  w.Text(motion.oldSignature ? "Vocaloid Motion Data file" : "Vocaloid Motion Data 0002", 30);
  w.Text(motion.modelName, motion.oldSignature ? 10 : 20);
  w.U32(static_cast<uint32_t>(motion.boneKeys.size()));
  for (const VmdBoneKey& k : motion.boneKeys) {
    w.Text(k.bone, 15);
    w.U32(k.frame);
    w.Vec3(k.position);
    for (float q : k.rotation) w.F32(q);
    w.Bytes(k.interpolation.data(), k.interpolation.size());
  }
  w.U32(static_cast<uint32_t>(motion.morphKeys.size()));
  for (const VmdMorphKey& k : motion.morphKeys) {
    w.Text(k.morph, 15);
    w.U32(k.frame);
    w.F32(k.weight);
  }
  // Writes zero camera, light and shadow counts. The IK section is left out, which VmdParse
  // accepts as an early end of file.
  for (int section = 0; section < 3; ++section) w.U32(0);
  return w.out;
}
