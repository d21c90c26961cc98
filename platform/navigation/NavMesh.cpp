#include "platform/navigation/NavMesh.h"

#include "platform/math/Trig.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace sg {

namespace {

constexpr int maxPathPolygons = 512;
constexpr int queryNodes = 4096;
// Heights resolve steps and ledges; columns cost the time, so wide cells keep fine heights.
constexpr float maxCellHeight = 0.1f;
constexpr long long maxGridCells = 4096LL * 4096LL;  // beyond this the heightfield alone needs gigabytes
constexpr float minRampCellSize = 0.05f;             // ramps steeper than their step allows at this are not joined

const float* Floats(const Vector3& v) { return &v.x; }

// Recast's objects, freed whatever way the bake leaves.
struct RecastObjects {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polys = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  ~RecastObjects() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

std::string CheckSettings(const NavMeshBuildSettings& s) {
  if (!(s.agentRadius > 0)) return fmt::format("agent radius {} must be above 0", s.agentRadius);
  if (!(s.agentHeight > 0)) return fmt::format("agent height {} must be above 0", s.agentHeight);
  if (!(s.maxSlope >= 0 && s.maxSlope < 90)) return fmt::format("maximum slope {} must be in [0, 90)", s.maxSlope);
  if (!(s.stepHeight >= 0)) return fmt::format("step height {} must not be negative", s.stepHeight);
  if (!(s.cellSize > 0)) return fmt::format("cell size {} must be above 0", s.cellSize);
  return {};
}

std::string CheckSources(const NavMeshSources& sources) {
  if (sources.triangles.size() % 3 != 0) return "the triangle index count is not a multiple of 3";
  for (int i : sources.triangles)
    if (i < 0 || i >= static_cast<int>(sources.vertices.size()))
      return fmt::format("triangle index {} is outside the {} vertices", i, sources.vertices.size());
  for (size_t i = 0; i < sources.links.size(); ++i)
    if (sources.links[i].area < 0 || sources.links[i].area >= MaxAreas)
      return fmt::format("link {} has area {}, outside 0 to {}", i, sources.links[i].area, MaxAreas - 1);
  return {};
}

// Spans whose floor lies inside a solid are not walkable. The floor beneath a box (at its bottom
// face) counts as inside; its top face, a cell height up, does not.
void MarkSolids(const std::vector<NavMeshSolid>& solids, rcCompactHeightfield& chf) {
  for (const NavMeshSolid& solid : solids) {
    int x0 = std::max(0, static_cast<int>((solid.boundsMin.x - chf.bmin[0]) / chf.cs));
    int z0 = std::max(0, static_cast<int>((solid.boundsMin.z - chf.bmin[2]) / chf.cs));
    int x1 = std::min(chf.width - 1, static_cast<int>((solid.boundsMax.x - chf.bmin[0]) / chf.cs));
    int z1 = std::min(chf.height - 1, static_cast<int>((solid.boundsMax.z - chf.bmin[2]) / chf.cs));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const rcCompactCell& cell = chf.cells[x + z * chf.width];
        for (unsigned i = cell.index; i < cell.index + static_cast<unsigned>(cell.count); ++i) {
          Vector3 floor(chf.bmin[0] + (static_cast<float>(x) + 0.5f) * chf.cs, chf.bmin[1] + chf.spans[i].y * chf.ch,
                        chf.bmin[2] + (static_cast<float>(z) + 0.5f) * chf.cs);
          if (solid.Contains(floor, chf.ch * 0.5f, chf.ch)) chf.areas[i] = RC_NULL_AREA;
        }
      }
  }
}

// A walkable triangle this wide (the shorter side of its footprint) is a ramp an agent can walk
// on; smaller ones (the facets of round obstacles) do not decide the cell size.
float RampFootprint(const NavMeshBuildSettings& s) { return 2.0f * s.agentRadius; }

// Height cells an agent steps up, counting a step height that is a whole number of cells as that number.
int ClimbCells(float stepHeight, float cellHeight) {
  return static_cast<int>(std::floor(stepHeight / cellHeight + 1e-3f));
}

float CellHeightFor(float cellSize) { return std::min(cellSize * 0.5f, maxCellHeight); }

// Neighbouring cells of a ramp differ by cellSize * tan(slope) in height, and the agent crosses
// from one to the next only when that is within its step. The cell size is lowered (never
// raised) until the steepest walkable ramp of the sources fits.
float CellSizeForRamps(const NavMeshSources& sources, const NavMeshBuildSettings& settings) {
  float cosLimit = Cos(settings.maxSlope * Deg2Rad);
  float steepestTan = 0;
  for (size_t i = 0; i + 2 < sources.triangles.size(); i += 3) {
    const Vector3& a = sources.vertices[static_cast<size_t>(sources.triangles[i])];
    const Vector3& b = sources.vertices[static_cast<size_t>(sources.triangles[i + 1])];
    const Vector3& c = sources.vertices[static_cast<size_t>(sources.triangles[i + 2])];
    Vector3 n = Normalized(Cross(b - a, c - a));
    if (n.y < cosLimit || n.y >= 0.9999f) continue;
    Vector3 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
    if (std::min(hi.x - lo.x, hi.z - lo.z) < RampFootprint(settings)) continue;
    steepestTan = std::max(steepestTan, std::sqrt(1.0f - n.y * n.y) / n.y);
  }
  float cellSize = settings.cellSize;
  // The cell height follows the cell size, so a few rounds settle it.
  for (int round = 0; round < 3 && steepestTan > 0; ++round) {
    float ch = CellHeightFor(cellSize);
    float fits = static_cast<float>(ClimbCells(settings.stepHeight, ch)) * ch / steepestTan;
    if (fits >= cellSize) break;
    cellSize = std::max(fits * 0.999f, minRampCellSize);
  }
  return cellSize;
}

}  // namespace

// The walkable source triangles by the cells of a coarse grid over their footprints: the true
// surface heights under points of the baked mesh.
class NavMeshSurfaces {
 public:
  NavMeshSurfaces(const NavMeshSources& sources, const unsigned char* walkable) {
    for (size_t t = 0; t * 3 < sources.triangles.size(); ++t)
      if (walkable[t])
        for (size_t k = 0; k < 3; ++k)
          corners.push_back(sources.vertices[static_cast<size_t>(sources.triangles[t * 3 + k])]);
    lo = Vector3(std::numeric_limits<float>::infinity());
    Vector3 hi(-std::numeric_limits<float>::infinity());
    for (const Vector3& v : corners) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    if (corners.empty()) lo = hi = Vec3::zero;
    width = std::max(1, static_cast<int>((hi.x - lo.x) / bucket) + 1);
    depth = std::max(1, static_cast<int>((hi.z - lo.z) / bucket) + 1);
    cells.resize(static_cast<size_t>(width * depth));
    for (size_t t = 0; t * 3 < corners.size(); ++t) {
      const Vector3 *a = &corners[t * 3], *b = a + 1, *c = a + 2;
      Vector3 tlo = glm::min(*a, glm::min(*b, *c)), thi = glm::max(*a, glm::max(*b, *c));
      for (int z = Cell(tlo.z - lo.z, depth); z <= Cell(thi.z - lo.z, depth); ++z)
        for (int x = Cell(tlo.x - lo.x, width); x <= Cell(thi.x - lo.x, width); ++x)
          cells[static_cast<size_t>(x + z * width)].push_back(static_cast<int>(t));
    }
  }

  // The surface under (x, z) whose height is nearest `expected`, within [below, above] of it.
  bool HeightAt(float x, float z, float expected, float below, float above, float* height) const {
    if (x < lo.x - bucket || z < lo.z - bucket) return false;
    int cx = Cell(x - lo.x, width), cz = Cell(z - lo.z, depth);
    bool found = false;
    for (int t : cells[static_cast<size_t>(cx + cz * width)]) {
      const Vector3* v = &corners[static_cast<size_t>(t) * 3];
      float h = 0;
      if (!HeightInTriangle(v[0], v[1], v[2], x, z, &h) || h < expected - below || h > expected + above) continue;
      if (!found || std::fabs(h - expected) < std::fabs(*height - expected)) *height = h;
      found = true;
    }
    return found;
  }

 private:
  static constexpr float bucket = 2.0f;  // metres
  static int Cell(float offset, int count) { return std::clamp(static_cast<int>(offset / bucket), 0, count - 1); }
  // The height of the triangle's plane at (x, z), when (x, z) lies in its footprint (edges included).
  static bool HeightInTriangle(const Vector3& a, const Vector3& b, const Vector3& c, float x, float z, float* h) {
    float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    if (std::fabs(d) < 1e-9f) return false;
    float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
    float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
    float w = 1 - u - v;
    constexpr float slack = -1e-4f;
    if (u < slack || v < slack || w < slack) return false;
    *h = u * a.y + v * b.y + w * c.y;
    return true;
  }

  std::vector<Vector3> corners;  // three per triangle
  Vector3 lo{0, 0, 0};
  int width = 1, depth = 1;
  std::vector<std::vector<int>> cells;
};

namespace {

// Recast puts a floor on the top of its height cell, and a ramp's on the top of the highest
// corner of the cell: a little above the surface. The mesh's heights are set back onto the
// source surfaces they stand for.
void SettleOnSurfaces(const dtNavMesh& mesh, const NavMeshSurfaces& surfaces, float cellSize, float cellHeight,
                      float maxSlope) {
  const dtMeshTile* tile = mesh.getTile(0);
  if (!tile || !tile->header) return;
  // How far above its surface Recast may have put a point: a cell height plus a cell's rise.
  float above = cellHeight + cellSize * Tan(maxSlope * Deg2Rad);
  auto settle = [&](float* v) {
    float h = 0;
    if (surfaces.HeightAt(v[0], v[2], v[1] - cellHeight, above, cellHeight, &h))
      v[1] = h;
    else
      v[1] -= cellHeight;
  };
  // The links' end points follow the polygons; they are what the designer placed.
  int polygonVerts = tile->header->vertCount - 2 * tile->header->offMeshConCount;
  for (int i = 0; i < polygonVerts; ++i) settle(&tile->verts[i * 3]);
  for (int i = 0; i < tile->header->detailVertCount; ++i) settle(&tile->detailVerts[i * 3]);
}

unsigned short AreaFlags(int area) { return static_cast<unsigned short>(1u << area); }

dtQueryFilter FilterFor(int areaMask) {
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
  return filter;
}

}  // namespace

// --- Sources ---------------------------------------------------------------------------------

bool NavMeshSolid::Contains(const Vector3& world, float topMargin, float bottomMargin) const {
  Vector3 p = Vector3(worldToLocal * Vector4(world, 1.0f)) - center;
  if (!capsule)
    return std::fabs(p.x) < halfSize.x && std::fabs(p.z) < halfSize.z && p.y < halfSize.y - topMargin &&
           p.y > -halfSize.y - bottomMargin;
  Vector3 axis(0, Clamp(p.y, -halfSize.y, halfSize.y), 0);
  return Distance(p, axis) < halfSize.x - topMargin;
}

namespace {

NavMeshSolid SolidOf(const Matrix4& toWorld, const Vector3& center, const Vector3& halfSize, bool capsule,
                     const std::vector<Vector3>& worldVertices, size_t firstVertex) {
  NavMeshSolid solid{glm::inverse(toWorld),     center, halfSize, capsule, worldVertices[firstVertex],
                     worldVertices[firstVertex]};
  for (size_t i = firstVertex; i < worldVertices.size(); ++i) {
    solid.boundsMin = glm::min(solid.boundsMin, worldVertices[i]);
    solid.boundsMax = glm::max(solid.boundsMax, worldVertices[i]);
  }
  return solid;
}

}  // namespace

void NavMeshSources::AddTriangles(const std::vector<Vector3>& localVertices, const std::vector<int>& localTriangles,
                                  const Matrix4& toWorld) {
  int base = static_cast<int>(vertices.size());
  for (const Vector3& v : localVertices) vertices.push_back(Vector3(toWorld * Vector4(v, 1.0f)));
  for (int i : localTriangles) triangles.push_back(base + i);
}

void NavMeshSources::AddBox(const Vector3& center, const Vector3& size, const Matrix4& toWorld) {
  Vector3 h = size * 0.5f;
  std::vector<Vector3> corners;
  for (int i = 0; i < 8; ++i)
    corners.push_back(center + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
  // Faces wound so that cross(b - a, c - a) points out of the box.
  static const std::vector<int> faces = {
      2, 6, 7, 2, 7, 3,  // top
      0, 1, 5, 0, 5, 4,  // bottom
      0, 4, 6, 0, 6, 2,  // -x
      1, 3, 7, 1, 7, 5,  // +x
      0, 2, 3, 0, 3, 1,  // -z
      4, 5, 7, 4, 7, 6,  // +z
  };
  size_t first = vertices.size();
  AddTriangles(corners, faces, toWorld);
  solids.push_back(SolidOf(toWorld, center, h, false, vertices, first));
}

void NavMeshSources::AddCapsule(const Vector3& center, float radius, float height, const Matrix4& toWorld) {
  // Eight sides, three rings per cap: enough for an obstacle that is carved out by the agent radius anyway.
  constexpr int sides = 8, capRings = 3;
  float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<Vector3> v;
  std::vector<int> t;
  v.push_back(center + Vector3(0, half + radius, 0));  // top pole
  for (int ring = 1; ring <= 2 * capRings; ++ring) {
    // Rings from the top cap's first down to the bottom cap's last; the two middle rings join the caps.
    int capRing = ring <= capRings ? ring : ring - 1;
    float polar = Pi * 0.5f * static_cast<float>(capRing) / capRings;
    float y = (ring <= capRings ? half : -half) + radius * Cos(polar);
    float r = radius * Sin(polar);
    for (int s = 0; s < sides; ++s) {
      float a = 2.0f * Pi * static_cast<float>(s) / sides;
      v.push_back(center + Vector3(r * Cos(a), y, r * Sin(a)));
    }
  }
  v.push_back(center - Vector3(0, half + radius, 0));  // bottom pole
  int rings = 2 * capRings, bottom = static_cast<int>(v.size()) - 1;
  auto at = [&](int ring, int s) { return 1 + (ring - 1) * sides + (s % sides); };
  for (int s = 0; s < sides; ++s) {
    t.insert(t.end(), {0, at(1, s + 1), at(1, s)});
    for (int ring = 1; ring < rings; ++ring)
      t.insert(t.end(),
               {at(ring, s), at(ring, s + 1), at(ring + 1, s + 1), at(ring, s), at(ring + 1, s + 1), at(ring + 1, s)});
    t.insert(t.end(), {bottom, at(rings, s), at(rings, s + 1)});
  }
  size_t first = vertices.size();
  AddTriangles(v, t, toWorld);
  solids.push_back(SolidOf(toWorld, center, {radius, half, radius}, true, vertices, first));
}

// --- Bake ------------------------------------------------------------------------------------

std::unique_ptr<NavMesh> NavMesh::Bake(const NavMeshSources& sources, const NavMeshBuildSettings& settings,
                                       std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = "navigation mesh bake: " + message;
    return nullptr;
  };
  if (std::string e = CheckSettings(settings); !e.empty()) return fail(e);
  if (std::string e = CheckSources(sources); !e.empty()) return fail(e);
  if (sources.triangles.empty()) return fail("no geometry to bake from");

  const float* verts = Floats(sources.vertices.front());
  int vertCount = static_cast<int>(sources.vertices.size());
  int triCount = static_cast<int>(sources.triangles.size() / 3);

  rcConfig cfg{};
  cfg.cs = CellSizeForRamps(sources, settings);
  cfg.ch = CellHeightFor(cfg.cs);
  cfg.walkableSlopeAngle = settings.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = ClimbCells(settings.stepHeight, cfg.ch);
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = 12.0f * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts, vertCount, cfg.bmin, cfg.bmax);
  cfg.bmax[1] += settings.agentHeight;  // room above the highest floor
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (static_cast<long long>(cfg.width) * cfg.height > maxGridCells)
    return fail(fmt::format("{:.0f} x {:.0f} m at cell size {} needs {} x {} cells; raise the cell size",
                            cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2], cfg.cs, cfg.width, cfg.height));

  rcContext ctx(false);
  RecastObjects rc;
  rc.solid = rcAllocHeightfield();
  if (!rcCreateHeightfield(&ctx, *rc.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("out of memory for the heightfield");
  std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, sources.triangles.data(), triCount,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, vertCount, sources.triangles.data(), areas.data(), triCount, *rc.solid,
                            cfg.walkableClimb))
    return fail("rasterising the triangles failed");
  // No ledge filter: eroding by the agent radius already keeps agents off ledges, and with wide
  // cells the filter would also cut slopes well within the maximum.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *rc.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *rc.solid);

  rc.compact = rcAllocCompactHeightfield();
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rc.solid, *rc.compact))
    return fail("building the compact heightfield failed");
  MarkSolids(sources.solids, *rc.compact);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *rc.compact)) return fail("eroding by the agent radius failed");
  if (!rcBuildRegionsMonotone(&ctx, *rc.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("building the regions failed");
  rc.contours = rcAllocContourSet();
  if (!rcBuildContours(&ctx, *rc.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *rc.contours))
    return fail("tracing the contours failed");
  rc.polys = rcAllocPolyMesh();
  if (!rcBuildPolyMesh(&ctx, *rc.contours, cfg.maxVertsPerPoly, *rc.polys))
    return fail("building the polygons failed (more than 65535 vertices? raise the cell size)");
  if (rc.polys->npolys == 0) return fail("no walkable surface: nothing is flat, wide and high enough for the agent");
  rc.detail = rcAllocPolyMeshDetail();
  if (!rcBuildPolyMeshDetail(&ctx, *rc.polys, *rc.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *rc.detail))
    return fail("building the height detail failed");

  for (int i = 0; i < rc.polys->npolys; ++i) {
    rc.polys->areas[i] = WalkableArea;
    rc.polys->flags[i] = AreaFlags(WalkableArea);
  }

  std::vector<float> linkVerts, linkRadii;
  std::vector<unsigned short> linkFlags;
  std::vector<unsigned char> linkAreas, linkDirs;
  std::vector<unsigned int> linkIds;
  for (size_t i = 0; i < sources.links.size(); ++i) {
    const NavMeshLink& l = sources.links[i];
    linkVerts.insert(linkVerts.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
    linkRadii.push_back(settings.agentRadius);
    linkFlags.push_back(AreaFlags(l.area));
    linkAreas.push_back(static_cast<unsigned char>(l.area));
    linkDirs.push_back(l.biDirectional ? DT_OFFMESH_CON_BIDIR : 0);
    linkIds.push_back(static_cast<unsigned int>(i));
  }

  dtNavMeshCreateParams params{};
  params.verts = rc.polys->verts;
  params.vertCount = rc.polys->nverts;
  params.polys = rc.polys->polys;
  params.polyAreas = rc.polys->areas;
  params.polyFlags = rc.polys->flags;
  params.polyCount = rc.polys->npolys;
  params.nvp = rc.polys->nvp;
  params.detailMeshes = rc.detail->meshes;
  params.detailVerts = rc.detail->verts;
  params.detailVertsCount = rc.detail->nverts;
  params.detailTris = rc.detail->tris;
  params.detailTriCount = rc.detail->ntris;
  params.offMeshConVerts = linkVerts.data();
  params.offMeshConRad = linkRadii.data();
  params.offMeshConFlags = linkFlags.data();
  params.offMeshConAreas = linkAreas.data();
  params.offMeshConDir = linkDirs.data();
  params.offMeshConUserID = linkIds.data();
  params.offMeshConCount = static_cast<int>(sources.links.size());
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.stepHeight;
  rcVcopy(params.bmin, rc.polys->bmin);
  rcVcopy(params.bmax, rc.polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("packing the Detour data failed");

  std::unique_ptr<NavMesh> result(new NavMesh());
  result->settings = settings;
  result->settings.cellSize = cfg.cs;
  result->mesh = dtAllocNavMesh();
  if (dtStatusFailed(result->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return fail("Detour refused the mesh data");
  }
  result->surfaces = std::make_unique<NavMeshSurfaces>(sources, areas.data());
  // Floors an agent fits between lie an agent's height apart, so within half of it the nearest is the one.
  result->surfaceReach = settings.agentHeight * 0.5f;
  SettleOnSurfaces(*result->mesh, *result->surfaces, cfg.cs, cfg.ch, settings.maxSlope);
  result->query = dtAllocNavMeshQuery();
  if (dtStatusFailed(result->query->init(result->mesh, queryNodes))) return fail("out of memory for path queries");
  return result;
}

bool NavMesh::GroundHeight(const Vector3& point, float* height) const {
  return surfaces->HeightAt(point.x, point.z, point.y, surfaceReach, surfaceReach, height);
}

NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

int NavMesh::PolygonCount() const {
  const dtNavMesh& m = *mesh;
  const dtMeshTile* tile = m.getTile(0);
  return tile && tile->header ? tile->header->polyCount - tile->header->offMeshConCount : 0;
}

Vector3 NavMesh::QueryExtents() const {
  return {settings.agentRadius * 2.0f, settings.agentHeight, settings.agentRadius * 2.0f};
}

// --- Queries ---------------------------------------------------------------------------------

static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "polygon references are 32-bit");

bool NavMesh::Nearest(const Vector3& point, const Vector3& extents, int areaMask, Vector3* nearest,
                      unsigned int* polygon) const {
  // Detour picks candidates by their bounds, so its nearest point can lie beyond the extents.
  dtQueryFilter filter = FilterFor(areaMask);
  dtPolyRef ref = 0;
  Vector3 found;
  query->findNearestPoly(Floats(point), Floats(extents), &filter, &ref, &found.x);
  Vector3 off = glm::abs(found - point);
  if (!ref || off.x > extents.x || off.y > extents.y || off.z > extents.z) return false;
  *nearest = found;
  if (polygon) *polygon = ref;
  return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const {
  path.ClearCorners();
  dtPolyRef startRef = 0, endRef = 0;
  Vector3 start, end;
  if (!Nearest(from, QueryExtents(), areaMask, &start, &startRef) ||
      !Nearest(to, QueryExtents(), areaMask, &end, &endRef))
    return false;
  dtQueryFilter filter = FilterFor(areaMask);

  std::array<dtPolyRef, maxPathPolygons> polys;
  int polyCount = 0;
  dtStatus status =
      query->findPath(startRef, endRef, &start.x, &end.x, &filter, polys.data(), &polyCount, maxPathPolygons);
  if (dtStatusFailed(status) || polyCount == 0) return false;
  bool partial = polys[static_cast<size_t>(polyCount - 1)] != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
  if (partial) query->closestPointOnPoly(polys[static_cast<size_t>(polyCount - 1)], &end.x, &end.x, nullptr);

  std::vector<Vector3> corners(maxPathPolygons);
  int cornerCount = 0;
  query->findStraightPath(&start.x, &end.x, polys.data(), polyCount, &corners.front().x, nullptr, nullptr, &cornerCount,
                          maxPathPolygons);
  corners.resize(static_cast<size_t>(cornerCount));
  path.corners = std::move(corners);
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  if (!(maxDistance > 0)) return false;
  Vector3 nearest;
  if (!Nearest(point, Vector3(maxDistance), areaMask, &nearest)) return false;
  float distance = Distance(point, nearest);
  if (distance > maxDistance) return false;
  hit = {nearest, distance, true};
  return true;
}

}  // namespace sg
