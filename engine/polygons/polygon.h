// Planar polygons: the vertices in order around the outline, the unit normal from the first three
// vertices, and auxiliary data of the polygon's kind (texture name, collision map, portal leaves).
#pragma once

#include "engine/math/vector3.h"
#include "engine/polygons/vertex_types.h"
#include "engine/util/exception.h"

#include <utility>
#include <vector>

namespace korv {

// A polygon of at least three vertices; always held by shared pointer. Vertices and normal are
// fixed at construction, the auxiliary data may be changed in place.
template <typename Vertex, typename AuxData> class Polygon {
public:
  using VertexType = Vertex;
  using AuxDataType = AuxData;

  // The normal points towards a viewer who sees the first three vertices counter-clockwise; no
  // other vertex is looked at, and neither planarity nor convexity is checked.
  Polygon(std::vector<Vertex> vertices, AuxData auxData)
      : m_vertices(std::move(vertices)), m_auxData(std::move(auxData)) {
    if (m_vertices.size() < 3) throw InvalidParameterException("A polygon must have at least 3 vertices");
    const Vector3d& p0 = position_of(m_vertices[0]);
    const Vector3d& p1 = position_of(m_vertices[1]);
    const Vector3d& p2 = position_of(m_vertices[2]);
    m_normal = cross(p1 - p0, p2 - p0).normalize();
  }

  const std::vector<Vertex>& vertices() const { return m_vertices; }
  const Vector3d& normal() const { return m_normal; }
  const AuxData& auxiliary_data() const { return m_auxData; }
  AuxData& auxiliary_data() { return m_auxData; }

private:
  std::vector<Vertex> m_vertices;
  Vector3d m_normal;
  AuxData m_auxData;
};

} // namespace korv
