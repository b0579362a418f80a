// Field-by-field comparison of two models (gtest expectations).
#pragma once

#include <gtest/gtest.h>

#include "kitformats/model_base.h"

namespace mv1test {

// Compares the three components separately and labels each failure with `what`; with tol 0,
// EXPECT_NEAR passes only when |a - b| <= 0, so callers passing 0.0f demand exact equality.
inline void ExpectNear3(Vector3 a, Vector3 b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Takes no tolerance: each channel goes through EXPECT_FLOAT_EQ, which accepts floats within 4
// units in the last place of each other.
inline void ExpectNearColour(ColorF a, ColorF b) {
  EXPECT_FLOAT_EQ(a.r, b.r);
  EXPECT_FLOAT_EQ(a.g, b.g);
  EXPECT_FLOAT_EQ(a.b, b.b);
  EXPECT_FLOAT_EQ(a.a, b.a);
}

// Walks all 16 elements and streams the row and column into the failure message, so a mismatch
// says which cell differed.
inline void ExpectNearMatrix(const Matrix4& a, const Matrix4& b, float tol) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tol) << i << "," << j;
  }
}

// Vertex data compares within tol (quantised codings); everything else
// exactly.
inline void ExpectSameModel(const ModelBase& a, const ModelBase& b, float tol = 0.0f) {
  // ASSERT_EQ returns from this helper, not from the calling test, and stops the loop below from
  // indexing b.frames past its end when the counts differ.
  ASSERT_EQ(a.frames.size(), b.frames.size());
  for (size_t i = 0; i < a.frames.size(); ++i) {
    const ModelFrame& x = a.frames[i];
    const ModelFrame& y = b.frames[i];
    // Tree links are compared as stored values, so both models must number their frames in the
    // same order for these to agree.
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.parent, y.parent);
    EXPECT_EQ(x.firstChild, y.firstChild);
    EXPECT_EQ(x.lastChild, y.lastChild);
    EXPECT_EQ(x.previousSibling, y.previousSibling);
    EXPECT_EQ(x.nextSibling, y.nextSibling);
    // Frame transforms are compared with zero tolerance, unlike positions, normals and uvs, which
    // use the caller's tol.
    ExpectNear3(x.translation, y.translation, 0.0f, "translation");
    ExpectNear3(x.scale, y.scale, 0.0f, "scale");
    ExpectNear3(x.rotation, y.rotation, 0.0f, "rotation");
    EXPECT_EQ(x.rotationOrder, y.rotationOrder);
    EXPECT_EQ(x.firstMesh, y.firstMesh);
    EXPECT_EQ(x.meshCount, y.meshCount);
    EXPECT_EQ(x.skinBone, y.skinBone);
    EXPECT_EQ(x.boneListFirst, y.boneListFirst);
    EXPECT_EQ(x.boneListCount, y.boneListCount);
    EXPECT_EQ(x.light, y.light);
    EXPECT_EQ(x.vertexFormat, y.vertexFormat);
    EXPECT_EQ(x.maxWeights, y.maxWeights);
    EXPECT_EQ(x.positionCount, y.positionCount);
    EXPECT_EQ(x.normalCount, y.normalCount);
    EXPECT_EQ(x.shapeCount, y.shapeCount);
    EXPECT_EQ(x.firstShapeFrame, y.firstShapeFrame);
    // World matrices get a fixed slack of 1e-6 per element, independent of tol.
    ExpectNearMatrix(x.worldMatrix, y.worldMatrix, 1e-6f);
    // Each model is indexed through its own positionFirst, so the two may place a frame's
    // positions at different offsets in their shared arrays; only the per-frame contents must
    // agree.
    for (int k = 0; k < x.positionCount; ++k) {
      ExpectNear3(a.positions[x.positionFirst + k], b.positions[y.positionFirst + k], tol, "position");
      // Weights sit maxWeights slots per position: slot s of position k is at weightFirst + k *
      // maxWeights + s, e.g. maxWeights 2, k 3, s 1 gives weightFirst + 7.
      for (int s = 0; s < x.maxWeights; ++s) {
        const SkinWeight& wa = a.weights[x.weightFirst + k * x.maxWeights + s];
        const SkinWeight& wb = b.weights[y.weightFirst + k * y.maxWeights + s];
        EXPECT_EQ(wa.bone, wb.bone) << "position " << k << " slot " << s;
        // A slot whose bone is negative is treated as unused and its weight ignored; used weights
        // may differ by 1/255, one step of a value stored in 255 levels.
        if (wa.bone >= 0) {
          EXPECT_NEAR(wa.weight, wb.weight, 1.0f / 255.0f);
        }
      }
    }
    // Normals follow the same scheme as positions: own offset per model, caller's tol.
    for (int k = 0; k < x.normalCount; ++k) {
      ExpectNear3(a.normals[x.normalFirst + k], b.normals[y.normalFirst + k], tol, "normal");
    }
  }
  EXPECT_EQ(a.topLevelCount, b.topLevelCount);
  EXPECT_EQ(a.firstTopLevel, b.firstTopLevel);
  EXPECT_EQ(a.lastTopLevel, b.lastTopLevel);

  // The mesh count is asserted before the loop for the same reason as the frame count.
  ASSERT_EQ(a.meshes.size(), b.meshes.size());
  for (size_t i = 0; i < a.meshes.size(); ++i) {
    const ModelMesh& x = a.meshes[i];
    const ModelMesh& y = b.meshes[i];
    EXPECT_EQ(x.frame, y.frame);
    EXPECT_EQ(x.material, y.material);
    EXPECT_EQ(x.vertexFlags, y.vertexFlags);
    // Vertex and face counts are asserted, not just expected, because the loops below index both
    // models with the same k up to x's counts.
    ASSERT_EQ(x.vertexCount, y.vertexCount);
    EXPECT_EQ(x.uvSets, y.uvSets);
    EXPECT_EQ(x.firstList, y.firstList);
    EXPECT_EQ(x.listCount, y.listCount);
    ASSERT_EQ(x.faceCount, y.faceCount);
    // The vertex record fields are compared exactly; only the uv floats below use tol.
    for (int k = 0; k < x.vertexCount; ++k) {
      const MeshVertex& va = a.meshVertices[x.vertexFirst + k];
      const MeshVertex& vb = b.meshVertices[y.vertexFirst + k];
      EXPECT_EQ(va.position, vb.position);
      EXPECT_EQ(va.normal, vb.normal);
      EXPECT_EQ(va.diffuse, vb.diffuse);
      EXPECT_EQ(va.specular, vb.specular);
      EXPECT_EQ(va.toonEdge, vb.toonEdge);
      // Uvs are stored uvComponents floats per set, sets in order per vertex; only the first two
      // components are compared. Example: uvSets 2, uvComponents 4, k 1, s 1, c 0 reads uvFirst +
      // (1 * 2 + 1) * 4 = uvFirst + 12.
      for (int s = 0; s < x.uvSets; ++s) {
        for (int c = 0; c < 2; ++c) {
          EXPECT_NEAR(a.uvs[x.uvFirst + (k * x.uvSets + s) * x.uvComponents + c],
                      b.uvs[y.uvFirst + (k * y.uvSets + s) * y.uvComponents + c], tol);
        }
      }
    }
    for (int k = 0; k < x.faceCount; ++k) {
      const MeshFace& fa = a.faces[x.faceFirst + k];
      const MeshFace& fb = b.faces[y.faceFirst + k];
      EXPECT_EQ(fa.list, fb.list);
      EXPECT_EQ(fa.type, fb.type);
      EXPECT_EQ(fa.vertex, fb.vertex);
    }
  }
  // Triangle lists: vertex and index counts are asserted for the same reason as the mesh counts.
  ASSERT_EQ(a.triangleLists.size(), b.triangleLists.size());
  for (size_t i = 0; i < a.triangleLists.size(); ++i) {
    const TriangleList& x = a.triangleLists[i];
    const TriangleList& y = b.triangleLists[i];
    EXPECT_EQ(x.mesh, y.mesh);
    EXPECT_EQ(x.type, y.type);
    EXPECT_EQ(x.bones, y.bones);
    EXPECT_EQ(x.maxBones, y.maxBones);
    ASSERT_EQ(x.vertexCount, y.vertexCount);
    ASSERT_EQ(x.indexCount, y.indexCount);
    for (int k = 0; k < x.vertexCount; ++k)
      EXPECT_EQ(a.listVertices[x.vertexFirst + k], b.listVertices[y.vertexFirst + k]);
    for (int k = 0; k < x.indexCount; ++k) EXPECT_EQ(a.listIndices[x.indexFirst + k], b.listIndices[y.indexFirst + k]);
  }

  // Each material has three layer arrays; every layer's size is asserted before its entries are
  // walked.
  ASSERT_EQ(a.materials.size(), b.materials.size());
  for (size_t i = 0; i < a.materials.size(); ++i) {
    const ModelMaterial& x = a.materials[i];
    const ModelMaterial& y = b.materials[i];
    EXPECT_EQ(x.name, y.name);
    ExpectNearColour(x.diffuse, y.diffuse);
    ExpectNearColour(x.ambient, y.ambient);
    EXPECT_EQ(x.power, y.power);
    for (int l = 0; l < 3; ++l) {
      ASSERT_EQ(x.layers[l].size(), y.layers[l].size());
      for (size_t k = 0; k < x.layers[l].size(); ++k) {
        EXPECT_EQ(x.layers[l][k].texture, y.layers[l][k].texture);
        EXPECT_EQ(x.layers[l][k].blend, y.layers[l][k].blend);
      }
    }
    // The toon fields are compared even when hasToon is false, so both models must carry the same
    // values there.
    EXPECT_EQ(x.hasToon, y.hasToon);
    EXPECT_EQ(x.toon.type, y.toon.type);
    EXPECT_EQ(x.toon.ints, y.toon.ints);
    ExpectNearColour(x.toon.colour, y.toon.colour);
  }
  ASSERT_EQ(a.textures.size(), b.textures.size());
  for (size_t i = 0; i < a.textures.size(); ++i) {
    EXPECT_EQ(a.textures[i].name, b.textures[i].name);
    EXPECT_EQ(a.textures[i].colourFile, b.textures[i].colourFile);
    EXPECT_EQ(a.textures[i].alphaFile, b.textures[i].alphaFile);
  }
  ASSERT_EQ(a.lights.size(), b.lights.size());
  for (size_t i = 0; i < a.lights.size(); ++i) {
    EXPECT_EQ(a.lights[i].name, b.lights[i].name);
    EXPECT_EQ(a.lights[i].ints, b.lights[i].ints);
    EXPECT_EQ(a.lights[i].floats, b.lights[i].floats);
  }
  // Skin-bone offset matrices must match exactly (tol 0.0f), unlike world matrices.
  ASSERT_EQ(a.skinBones.size(), b.skinBones.size());
  for (size_t i = 0; i < a.skinBones.size(); ++i) {
    EXPECT_EQ(a.skinBones[i].frame, b.skinBones[i].frame);
    ExpectNearMatrix(a.skinBones[i].offset, b.skinBones[i].offset, 0.0f);
    EXPECT_EQ(a.skinBones[i].useFirst, b.skinBones[i].useFirst);
    EXPECT_EQ(a.skinBones[i].useCount, b.skinBones[i].useCount);
  }
  EXPECT_EQ(a.boneList, b.boneList);
  ASSERT_EQ(a.boneUse.size(), b.boneUse.size());
  for (size_t i = 0; i < a.boneUse.size(); ++i) {
    EXPECT_EQ(a.boneUse[i].frame, b.boneUse[i].frame);
    EXPECT_EQ(a.boneUse[i].slot, b.boneUse[i].slot);
  }

  // Shape vertex positions and normals are compared exactly, not with tol.
  EXPECT_EQ(a.hasShapes, b.hasShapes);
  ASSERT_EQ(a.shapeFrames.size(), b.shapeFrames.size());
  for (size_t i = 0; i < a.shapeFrames.size(); ++i) {
    EXPECT_EQ(a.shapeFrames[i].name, b.shapeFrames[i].name);
    EXPECT_EQ(a.shapeFrames[i].frame, b.shapeFrames[i].frame);
    EXPECT_EQ(a.shapeFrames[i].firstMesh, b.shapeFrames[i].firstMesh);
    EXPECT_EQ(a.shapeFrames[i].meshCount, b.shapeFrames[i].meshCount);
  }
  ASSERT_EQ(a.shapeMeshes.size(), b.shapeMeshes.size());
  for (size_t i = 0; i < a.shapeMeshes.size(); ++i) {
    EXPECT_EQ(a.shapeMeshes[i].mesh, b.shapeMeshes[i].mesh);
    EXPECT_EQ(a.shapeMeshes[i].vertexCount, b.shapeMeshes[i].vertexCount);
  }
  ASSERT_EQ(a.shapeVertices.size(), b.shapeVertices.size());
  for (size_t i = 0; i < a.shapeVertices.size(); ++i) {
    EXPECT_EQ(a.shapeVertices[i].vertex, b.shapeVertices[i].vertex);
    ExpectNear3(a.shapeVertices[i].position, b.shapeVertices[i].position, 0.0f, "shape position");
    ExpectNear3(a.shapeVertices[i].normal, b.shapeVertices[i].normal, 0.0f, "shape normal");
  }
  // Gravity and the rigid-body floats use EXPECT_EQ, so physics values must round-trip bit-exact.
  EXPECT_EQ(a.hasPhysics, b.hasPhysics);
  EXPECT_EQ(a.gravity, b.gravity);
  ASSERT_EQ(a.rigidBodies.size(), b.rigidBodies.size());
  for (size_t i = 0; i < a.rigidBodies.size(); ++i) {
    EXPECT_EQ(a.rigidBodies[i].name, b.rigidBodies[i].name);
    EXPECT_EQ(a.rigidBodies[i].frame, b.rigidBodies[i].frame);
    EXPECT_EQ(a.rigidBodies[i].floats1, b.rigidBodies[i].floats1);
  }
  ASSERT_EQ(a.joints.size(), b.joints.size());
  for (size_t i = 0; i < a.joints.size(); ++i) {
    EXPECT_EQ(a.joints[i].name, b.joints[i].name);
    EXPECT_EQ(a.joints[i].bodyA, b.joints[i].bodyA);
    EXPECT_EQ(a.joints[i].bodyB, b.joints[i].bodyB);
    EXPECT_EQ(a.joints[i].words, b.joints[i].words);
  }

  // Key sets: structure exactly, key times and values within tol, since these are the fields a
  // coding may quantise.
  ASSERT_EQ(a.keySets.size(), b.keySets.size());
  for (size_t i = 0; i < a.keySets.size(); ++i) {
    const KeySet& x = a.keySets[i];
    const KeySet& y = b.keySets[i];
    EXPECT_EQ(x.kind, y.kind);
    EXPECT_EQ(x.target, y.target);
    EXPECT_EQ(x.targetWord, y.targetWord);
    EXPECT_EQ(x.flags, y.flags);
    ASSERT_EQ(x.keyCount, y.keyCount);
    for (int k = 0; k < x.keyCount; ++k) {
      EXPECT_NEAR(a.keyTimes[x.timeFirst + k], b.keyTimes[y.timeFirst + k], tol) << "key set " << i << " time " << k;
    }
    // Values are laid out keyCount times the per-kind count from ModelKeyValueCount; a kind with 3
    // values per key and 4 keys would span 12 floats from valueFirst.
    const int values = x.keyCount * ModelKeyValueCount(x.kind);
    for (int k = 0; k < values; ++k) {
      EXPECT_NEAR(a.keyValues[x.valueFirst + k], b.keyValues[y.valueFirst + k], tol)
          << "key set " << i << " value " << k;
    }
  }
  ASSERT_EQ(a.animations.size(), b.animations.size());
  for (size_t i = 0; i < a.animations.size(); ++i) {
    EXPECT_EQ(a.animations[i].set, b.animations[i].set);
    EXPECT_EQ(a.animations[i].targetFrame, b.animations[i].targetFrame);
    EXPECT_EQ(a.animations[i].length, b.animations[i].length);
    EXPECT_EQ(a.animations[i].keySetFirst, b.animations[i].keySetFirst);
    EXPECT_EQ(a.animations[i].keySetCount, b.animations[i].keySetCount);
  }
  ASSERT_EQ(a.animationSets.size(), b.animationSets.size());
  for (size_t i = 0; i < a.animationSets.size(); ++i) {
    EXPECT_EQ(a.animationSets[i].name, b.animationSets[i].name);
    EXPECT_EQ(a.animationSets[i].number, b.animationSets[i].number);
    EXPECT_EQ(a.animationSets[i].length, b.animationSets[i].length);
    EXPECT_EQ(a.animationSets[i].firstAnimation, b.animationSets[i].firstAnimation);
  }
  // The lookup table is compared whole with its own equality.
  EXPECT_EQ(a.animationLookup, b.animationLookup);
}

}  // namespace mv1test
