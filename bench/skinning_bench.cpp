// Cost of skinning a model on the processor, which runs for every animated object every frame:
// Mesh::skin over meshes of 2,000 to 32,000 vertices with one to four bone weights each, on a
// 24-bone skeleton in an animated pose. Reports vertices per second and the peak heap growth while
// skinning, which stays 0 when a skinning allocates nothing.
#include "bench/peak_memory.h"
#include "game/models/mesh.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace korv;

constexpr int BONES = 24;

// A chain of bones up the z axis, each turned a little about x and y.
SkeletonPtr make_skeleton() {
  std::vector<BonePtr> bones;
  for (int i = 0; i < BONES; ++i) {
    bones.push_back(std::make_shared<Bone>("bone" + std::to_string(i), Vector3d(0.1 * (i % 3), 0, i == 0 ? 0 : 0.5),
                                           Vector3d(1, 0.5 * (i % 2), 0.2), 0.05 * i));
    if (i > 0) bones[i]->set_parent(bones[i - 1]);
  }
  return std::make_shared<Skeleton>(std::make_shared<BoneHierarchy>(bones), std::map<std::string, AnimationPtr>{});
}

ConfiguredPosePtr make_pose(const Skeleton& skeleton) {
  Pose pose;
  for (int i = 0; i < BONES; ++i) {
    pose.matrices.push_back(
        RBTMatrix::from_axis_angle_translation(Vector3d(0.3, 1, 0.1 * i), 0.2 + 0.01 * i, Vector3d(0, 0.01 * i, 0)));
  }
  return std::make_shared<const ConfiguredPose>(*skeleton.bone_hierarchy(), pose, BoneConfigurations());
}

// vertexCount vertices round the chain; vertex v has 1 + v % 4 weights on neighbouring bones.
MeshPtr make_mesh(int vertexCount) {
  std::vector<MeshVertex> vertices;
  vertices.reserve(vertexCount);
  for (int v = 0; v < vertexCount; ++v) {
    const double height = 0.5 * BONES * v / vertexCount;
    const double angle = 0.37 * v;
    MeshVertex vertex{
        Vector3d(std::cos(angle), std::sin(angle), height), Vector3d(std::cos(angle), std::sin(angle), 0), {}};
    const int first = std::min(BONES - 1, static_cast<int>(height / 0.5));
    const int count = 1 + v % 4;
    for (int w = 0; w < count; ++w)
      vertex.weights.push_back({(first + w) % BONES, 1.0 / count});
    vertices.push_back(vertex);
  }
  std::vector<unsigned int> indices;
  for (int v = 0; v + 2 < vertexCount; ++v)
    indices.insert(indices.end(), {unsigned(v), unsigned(v + 1), unsigned(v + 2)});
  return std::make_shared<Mesh>(std::vector<SubmeshPtr>{std::make_shared<Submesh>(
      BasicMaterial::make_default(), indices, vertices, std::vector<std::pair<double, double>>{})});
}

void BM_SkinMesh(benchmark::State& state) {
  const int vertexCount = static_cast<int>(state.range(0));
  const SkeletonPtr skeleton = make_skeleton();
  skeleton->set_pose(make_pose(*skeleton));
  const MeshPtr mesh = make_mesh(vertexCount);
  mesh->skin(*skeleton); // the first skinning sizes the working storage
  // Measured outside the timing loop, whose own bookkeeping allocates.
  const std::size_t before = korv::bench::reset_peak_memory();
  for (int frame = 0; frame < 3; ++frame)
    mesh->skin(*skeleton);
  const std::size_t growth = korv::bench::peak_memory_since(before);
  for (auto _ : state) {
    mesh->skin(*skeleton);
    benchmark::DoNotOptimize(mesh->submeshes()[0]->positions().data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * vertexCount);
  state.counters["vertices_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * vertexCount, benchmark::Counter::kIsRate);
  state.counters["heap_growth_bytes"] = static_cast<double>(growth);
}
BENCHMARK(BM_SkinMesh)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
