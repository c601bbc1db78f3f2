#include "platform/nav/NavMesh.h"

#include "platform/math/Mathf.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <sstream>

namespace platform {

namespace {

// Limits of the query scratch memory.
constexpr int kMaxNodes = 4096;      // A* nodes per search
constexpr int kMaxPathPolys = 1024;  // polygons along one path
constexpr int kMaxCirclePolys = 512; // polygons gathered for a wander draw
constexpr int kRandomDraws = 32;     // draws before a wander falls back to its center

// Fixed build parameters, in cells unless noted.
constexpr int kVertsPerPoly = 6;
constexpr float kEdgeMaxLength = 12.0f; // metres
constexpr float kEdgeMaxError = 1.3f;
constexpr int kMergeRegionSide = 20;
constexpr float kDetailSampleDistance = 6.0f;
constexpr float kDetailSampleMaxError = 1.0f;

// Every walkable polygon carries this flag; the default query filter lets it through.
constexpr unsigned short kWalkableFlag = 1;

// Detour refs are 32 bits: at least 10 go to the salt, the rest are shared by tile and polygon.
constexpr unsigned kRefBits = 22;

struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Keeps Recast's last error line so a failed build can say what went wrong.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<std::size_t>(len));
    }
};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }

std::string Describe(Vector3 v) {
    std::ostringstream s;
    s << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return s.str();
}

std::string CheckSettings(const NavMeshSettings& s) {
    const auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    const auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0; };
    if (!nonNegative(s.agentRadius)) return "agentRadius must be 0 or more";
    if (!positive(s.agentHeight)) return "agentHeight must be above 0";
    if (!nonNegative(s.agentMaxClimb)) return "agentMaxClimb must be 0 or more";
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) return "agentMaxSlope must be from 0 to below 90 degrees";
    if (!positive(s.cellSize)) return "cellSize must be above 0";
    if (!positive(s.cellHeight)) return "cellHeight must be above 0";
    if (s.tileSize < 16 || s.tileSize > 1024) return "tileSize must be from 16 to 1024 cells";
    if (!nonNegative(s.minRegionArea)) return "minRegionArea must be 0 or more";
    if (!nonNegative(s.snapDistance)) return "snapDistance must be 0 or more";
    return {};
}

std::string CheckGeometry(const NavGeometry& g) {
    if (g.empty()) return "the geometry has no triangles";
    const auto& indices = g.indices();
    if (indices.size() % 3 != 0) return std::to_string(indices.size()) + " indices is not a whole number of triangles";
    const auto& vertices = g.vertices();
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (!Finite(vertices[i])) return "vertex " + std::to_string(i) + " is not finite: " + Describe(vertices[i]);
    for (std::size_t k = 0; k < indices.size(); ++k)
        if (indices[k] < 0 || static_cast<std::size_t>(indices[k]) >= vertices.size())
            return "index " + std::to_string(k) + " is " + std::to_string(indices[k]) + ", outside the " +
                   std::to_string(vertices.size()) + " vertices";
    return {};
}

// Finds the polygon whose closest point is nearest to a position (true distance, unlike
// dtNavMeshQuery::findNearestPoly, which favours polygons below the point).
class NearestPolyQuery : public dtPolyQuery {
public:
    NearestPolyQuery(const dtNavMeshQuery& query, const float* center) : query_(query), center_(center) {}
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float p[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, p, nullptr))) continue;
            const float d = dtVdistSqr(center_, p);
            if (d < bestDistanceSqr) {
                bestDistanceSqr = d;
                best = refs[i];
                dtVcopy(bestPoint, p);
            }
        }
    }
    dtPolyRef best = 0;
    float bestPoint[3] = {};
    float bestDistanceSqr = FLT_MAX;

private:
    const dtNavMeshQuery& query_;
    const float* center_;
};

// Finds the surface height straight above or below a position nearest to it.
class HeightQuery : public dtPolyQuery {
public:
    HeightQuery(const dtNavMeshQuery& query, const float* pos) : query_(query), pos_(pos) {}
    void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float verts[DT_VERTS_PER_POLYGON * 3];
            const dtPoly* poly = polys[i];
            for (int v = 0; v < poly->vertCount; ++v) dtVcopy(&verts[v * 3], &tile->verts[poly->verts[v] * 3]);
            if (!dtPointInPolygon(pos_, verts, poly->vertCount)) continue;
            float h = 0;
            if (dtStatusFailed(query_.getPolyHeight(refs[i], pos_, &h))) continue;
            if (std::fabs(h - pos_[1]) < std::fabs(bestHeight - pos_[1])) bestHeight = h, found = true;
        }
    }
    bool found = false;
    float bestHeight = FLT_MAX;

private:
    const dtNavMeshQuery& query_;
    const float* pos_;
};

// Clamps a draw of the caller's random source into [0, 1]; NaN counts as 0.
float Unit(float u) { return u >= 0 ? std::fmin(u, 1.0f) : 0.0f; }

} // namespace

struct NavMesh::Impl {
    NavMeshSettings settings;
    std::string error;
    RecastPtr<dtNavMesh> mesh;
    RecastPtr<dtNavMeshQuery> query;
    dtQueryFilter filter;
    int polygonCount = 0;

    // Scratch memory for queries.
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
    std::vector<float> straight;
    std::vector<unsigned char> straightFlags;
    std::vector<dtPolyRef> straightRefs;

    struct Snap {
        dtPolyRef ref = 0;
        float point[3] = {};
    };

    bool Fail(std::string why) {
        error = "NavMesh::Build: " + std::move(why);
        mesh.reset();
        query.reset();
        polygonCount = 0;
        return false;
    }

    bool BuildTiles(const NavGeometry& geometry);
    bool BuildTile(BuildContext& ctx, const rcConfig& base, const std::vector<float>& verts,
                   const std::vector<int>& tris, const std::vector<unsigned char>& areas, int tx, int ty);

    // The nearest polygon within `distance` (a sphere) of a position.
    std::optional<Snap> Nearest(Vector3 position, float distance) const {
        if (!query || !Finite(position) || !(distance >= 0)) return std::nullopt;
        const float center[3] = {position.x, position.y, position.z};
        const float extents[3] = {distance, distance, distance};
        NearestPolyQuery nearest(*query, center);
        query->queryPolygons(center, extents, &filter, &nearest);
        if (!nearest.best || nearest.bestDistanceSqr > distance * distance) return std::nullopt;
        Snap snap;
        snap.ref = nearest.best;
        dtVcopy(snap.point, nearest.bestPoint);
        return snap;
    }
};

bool NavMesh::Impl::BuildTiles(const NavGeometry& geometry) {
    const NavMeshSettings& s = settings;
    std::vector<float> verts;
    verts.reserve(geometry.vertices().size() * 3);
    for (const Vector3& v : geometry.vertices()) verts.insert(verts.end(), {v.x, v.y, v.z});
    const std::vector<int>& tris = geometry.indices();
    const int nv = static_cast<int>(geometry.vertices().size());
    const int nt = geometry.triangleCount();

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // In whole cells; the slack keeps 0.4 / 0.1 at 4 despite float rounding.
    constexpr float kSlack = 1e-4f;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight - kSlack));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight + kSlack));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize - kSlack));
    cfg.maxEdgeLen = static_cast<int>(kEdgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = kEdgeMaxError;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = kMergeRegionSide * kMergeRegionSide;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = s.cellSize * kDetailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * kDetailSampleMaxError;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);

    // Span heights are stored in 13 bits of cells.
    const float tallest = static_cast<float>(RC_SPAN_MAX_HEIGHT - cfg.walkableHeight - 1) * s.cellHeight;
    if (cfg.bmax[1] - cfg.bmin[1] > tallest) {
        return Fail("the geometry is " + std::to_string(cfg.bmax[1] - cfg.bmin[1]) + " m tall; with cellHeight " +
                    std::to_string(s.cellHeight) + " at most " + std::to_string(tallest) + " m fit");
    }
    const double tileWidth = static_cast<double>(s.tileSize) * s.cellSize;
    const double tilesX = std::ceil((cfg.bmax[0] - cfg.bmin[0]) / tileWidth);
    const double tilesZ = std::ceil((cfg.bmax[2] - cfg.bmin[2]) / tileWidth);
    const int tw = std::max(1, static_cast<int>(std::min(tilesX, 1e6)));
    const int th = std::max(1, static_cast<int>(std::min(tilesZ, 1e6)));
    const double tileCount = static_cast<double>(tw) * th;
    constexpr int kMaxTileBits = 14; // leaves 8 bits: 256 polygons a tile
    if (tileCount > double(1u << kMaxTileBits)) {
        return Fail("the geometry spans " + std::to_string(tw) + " x " + std::to_string(th) + " tiles of " +
                    std::to_string(tileWidth) + " m; at most " + std::to_string(1u << kMaxTileBits) +
                    " tiles fit: raise cellSize or tileSize");
    }
    const unsigned tileBits = dtIlog2(dtNextPow2(static_cast<unsigned>(tileCount)));
    const unsigned polyBits = kRefBits - tileBits;

    dtNavMeshParams params{};
    dtVcopy(params.orig, cfg.bmin);
    params.tileWidth = static_cast<float>(tileWidth);
    params.tileHeight = static_cast<float>(tileWidth);
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    mesh.reset(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) return Fail("could not set up the tile grid");

    BuildContext ctx;
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());

    // Sort triangles into the tiles their bounds touch, border included.
    const float border = static_cast<float>(cfg.borderSize) * s.cellSize;
    std::vector<std::vector<int>> tileTris(static_cast<std::size_t>(tw * th));
    const auto tileIndex = [&](float v, float origin, int count) {
        const double t = std::floor((v - origin) / tileWidth);
        return static_cast<int>(std::clamp(t, 0.0, double(count - 1)));
    };
    for (int t = 0; t < nt; ++t) {
        float lo[3], hi[3];
        dtVcopy(lo, &verts[tris[t * 3] * 3]);
        dtVcopy(hi, lo);
        for (int k = 1; k < 3; ++k) {
            dtVmin(lo, &verts[tris[t * 3 + k] * 3]);
            dtVmax(hi, &verts[tris[t * 3 + k] * 3]);
        }
        const int x0 = tileIndex(lo[0] - border, cfg.bmin[0], tw), x1 = tileIndex(hi[0] + border, cfg.bmin[0], tw);
        const int z0 = tileIndex(lo[2] - border, cfg.bmin[2], th), z1 = tileIndex(hi[2] + border, cfg.bmin[2], th);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) tileTris[static_cast<std::size_t>(z * tw + x)].push_back(t);
    }

    std::vector<int> tileIndices;
    std::vector<unsigned char> tileAreas;
    for (int z = 0; z < th; ++z) {
        for (int x = 0; x < tw; ++x) {
            const auto& list = tileTris[static_cast<std::size_t>(z * tw + x)];
            if (list.empty()) continue;
            tileIndices.clear();
            tileAreas.clear();
            for (const int t : list) {
                tileIndices.insert(tileIndices.end(), {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]});
                tileAreas.push_back(areas[static_cast<std::size_t>(t)]);
            }
            if (!BuildTile(ctx, cfg, verts, tileIndices, tileAreas, x, z)) return false;
        }
    }
    if (polygonCount == 0) return Fail("nothing in the geometry is walkable with these settings");

    query.reset(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxNodes))) return Fail("could not set up the path search");
    return true;
}

bool NavMesh::Impl::BuildTile(BuildContext& ctx, const rcConfig& base, const std::vector<float>& verts,
                              const std::vector<int>& tris, const std::vector<unsigned char>& areas, int tx, int ty) {
    rcConfig cfg = base;
    const float tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = base.bmin[0] + static_cast<float>(tx) * tileWidth - border;
    cfg.bmin[2] = base.bmin[2] + static_cast<float>(ty) * tileWidth - border;
    cfg.bmax[0] = base.bmin[0] + static_cast<float>(tx + 1) * tileWidth + border;
    cfg.bmax[2] = base.bmin[2] + static_cast<float>(ty + 1) * tileWidth + border;
    const std::string where = "tile (" + std::to_string(tx) + ", " + std::to_string(ty) + "): ";
    const auto failed = [&](const char* step) { return Fail(where + step + " failed: " + ctx.lastError); };

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return failed("the heightfield");
    const int nv = static_cast<int>(verts.size() / 3);
    const int nt = static_cast<int>(tris.size() / 3);
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
        return failed("rasterising");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        return failed("the compact heightfield");
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return failed("eroding by the agent radius");
    if (!rcBuildDistanceField(&ctx, *compact)) return failed("the distance field");
    if (!rcBuildRegions(&ctx, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("the regions");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return failed("the contours");
    if (contours->nconts == 0) return true;

    RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return failed("the polygons");
    if (poly->npolys == 0) return true;
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *poly, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return failed("the height detail");
    for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams p{};
    p.verts = poly->verts;
    p.vertCount = poly->nverts;
    p.polys = poly->polys;
    p.polyAreas = poly->areas;
    p.polyFlags = poly->flags;
    p.polyCount = poly->npolys;
    p.nvp = poly->nvp;
    p.detailMeshes = detail->meshes;
    p.detailVerts = detail->verts;
    p.detailVertsCount = detail->nverts;
    p.detailTris = detail->tris;
    p.detailTriCount = detail->ntris;
    p.walkableHeight = settings.agentHeight;
    p.walkableRadius = settings.agentRadius;
    p.walkableClimb = settings.agentMaxClimb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    dtVcopy(p.bmin, poly->bmin);
    dtVcopy(p.bmax, poly->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    const int maxPolys = mesh->getParams()->maxPolys;
    if (poly->npolys > maxPolys) {
        return Fail(where + std::to_string(poly->npolys) + " polygons, more than the " + std::to_string(maxPolys) +
                    " a tile can hold with this many tiles: raise cellSize");
    }
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size))
        return Fail(where + "the tile data could not be made (" + std::to_string(poly->nverts) +
                    " vertices; at most 65534): lower tileSize");
    if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        return Fail(where + "the tile could not be added");
    }
    polygonCount += poly->npolys;
    return true;
}

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

bool NavMesh::Build(const NavGeometry& geometry, const NavMeshSettings& settings) {
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->mesh.reset();
    impl_->query.reset();
    impl_->polygonCount = 0;
    impl_->error.clear();
    impl_->settings = settings;
    if (std::string why = CheckSettings(settings); !why.empty()) return impl_->Fail(why);
    if (std::string why = CheckGeometry(geometry); !why.empty()) return impl_->Fail(why);
    return impl_->BuildTiles(geometry);
}

bool NavMesh::isBuilt() const { return impl_ && impl_->query; }

const std::string& NavMesh::error() const {
    static const std::string none;
    return impl_ ? impl_->error : none;
}

const NavMeshSettings& NavMesh::settings() const {
    static const NavMeshSettings defaults;
    return impl_ ? impl_->settings : defaults;
}

int NavMesh::polygonCount() const { return impl_ ? impl_->polygonCount : 0; }

std::vector<Vector3> NavMesh::FindPath(Vector3 start, Vector3 end) const {
    NavPath path = CalculatePath(start, end);
    if (path.status != NavPathStatus::PathComplete) return {};
    return std::move(path.corners);
}

NavPath NavMesh::CalculatePath(Vector3 start, Vector3 end) const {
    NavPath path;
    CalculatePath(start, end, path);
    return path;
}

void NavMesh::CalculatePath(Vector3 start, Vector3 end, NavPath& path) const {
    path.status = NavPathStatus::PathInvalid;
    path.corners.clear();
    if (!isBuilt()) return;
    Impl& m = *impl_;
    const auto from = m.Nearest(start, m.settings.snapDistance);
    const auto to = m.Nearest(end, m.settings.snapDistance);
    if (!from || !to) return;

    int count = 0;
    const dtStatus status = m.query->findPath(from->ref, to->ref, from->point, to->point, &m.filter, m.polys.data(),
                                              &count, static_cast<int>(m.polys.size()));
    if (dtStatusFailed(status) || count == 0) return;
    const bool partial = m.polys[static_cast<std::size_t>(count - 1)] != to->ref;
    float endPoint[3];
    dtVcopy(endPoint, to->point);
    if (partial)
        m.query->closestPointOnPoly(m.polys[static_cast<std::size_t>(count - 1)], to->point, endPoint, nullptr);

    const std::size_t maxCorners = static_cast<std::size_t>(count) + 2;
    m.straight.resize(maxCorners * 3);
    m.straightFlags.resize(maxCorners);
    m.straightRefs.resize(maxCorners);
    int corners = 0;
    if (dtStatusFailed(m.query->findStraightPath(from->point, endPoint, m.polys.data(), count, m.straight.data(),
                                                 m.straightFlags.data(), m.straightRefs.data(), &corners,
                                                 static_cast<int>(maxCorners))))
        return;
    for (int i = 0; i < corners; ++i) path.corners.push_back(ToVector(&m.straight[static_cast<std::size_t>(i) * 3]));
    path.status = partial ? NavPathStatus::PathPartial : NavPathStatus::PathComplete;
}

std::optional<Vector3> NavMesh::SamplePosition(Vector3 point, float maxDistance) const {
    if (!isBuilt()) return std::nullopt;
    const auto snap = impl_->Nearest(point, maxDistance);
    if (!snap) return std::nullopt;
    return ToVector(snap->point);
}

std::optional<float> NavMesh::SurfaceHeight(Vector3 point, float maxVertical) const {
    if (!isBuilt() || !Finite(point) || !(maxVertical >= 0)) return std::nullopt;
    const float pos[3] = {point.x, point.y, point.z};
    const float extents[3] = {1e-3f, maxVertical, 1e-3f};
    HeightQuery height(*impl_->query, pos);
    impl_->query->queryPolygons(pos, extents, &impl_->filter, &height);
    if (!height.found || std::fabs(height.bestHeight - point.y) > maxVertical) return std::nullopt;
    return height.bestHeight;
}

bool NavMesh::Raycast(Vector3 start, Vector3 end, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    hit.position = start;
    hit.hit = true;
    if (!isBuilt() || !Finite(end)) return true;
    Impl& m = *impl_;
    const auto from = m.Nearest(start, m.settings.snapDistance);
    if (!from) return true;
    hit.position = ToVector(from->point);

    const float target[3] = {end.x, end.y, end.z};
    dtRaycastHit ray{};
    ray.path = m.polys.data();
    ray.maxPath = static_cast<int>(m.polys.size());
    const dtStatus status = m.query->raycast(from->ref, from->point, target, &m.filter, 0, &ray);
    if (dtStatusFailed(status)) return true;

    const bool blocked = ray.t != FLT_MAX;
    const Vector3 s = hit.position;
    Vector3 stop = blocked ? Vector3::Lerp(s, end, ray.t) : end;
    // Put the stopping point on the surface of the last polygon walked.
    const dtPolyRef last = ray.pathCount > 0 ? ray.path[ray.pathCount - 1] : from->ref;
    const float pos[3] = {stop.x, stop.y, stop.z};
    float onSurface[3];
    if (!dtStatusDetail(status, DT_BUFFER_TOO_SMALL) &&
        dtStatusSucceed(m.query->closestPointOnPoly(last, pos, onSurface, nullptr)))
        stop = ToVector(onSurface);
    else if (const auto snapped = m.Nearest(stop, m.settings.snapDistance))
        stop = ToVector(snapped->point);

    hit.position = stop;
    hit.hit = blocked;
    hit.normal = blocked ? ToVector(ray.hitNormal) : Vector3::zero();
    hit.distance = Vector3::Distance(s, stop);
    return blocked;
}

std::optional<Vector3> NavMesh::RandomPointAround(Vector3 center, float radius,
                                                  const std::function<float()>& random) const {
    if (!isBuilt() || !random || !std::isfinite(radius) || radius < 0) return std::nullopt;
    Impl& m = *impl_;
    const auto from = m.Nearest(center, m.settings.snapDistance);
    if (!from) return std::nullopt;
    const Vector3 origin = ToVector(from->point);
    if (radius == 0) return origin;

    // The reachable polygons that touch the circle, nearest first.
    std::vector<dtPolyRef>& refs = m.polys;
    int count = 0;
    m.query->findPolysAroundCircle(from->ref, from->point, radius, &m.filter, refs.data(), nullptr, nullptr, &count,
                                   std::min(kMaxCirclePolys, static_cast<int>(refs.size())));
    // Draw points uniformly over the circle until one lands on one of those polygons.
    for (int draw = 0; draw < kRandomDraws; ++draw) {
        const float angle = Unit(random()) * 2.0f * Mathf::PI;
        const float distance = radius * std::sqrt(Unit(random()));
        const float pos[3] = {origin.x + std::cos(angle) * distance, origin.y, origin.z + std::sin(angle) * distance};
        for (int i = 0; i < count; ++i) {
            const dtMeshTile* tile = nullptr;
            const dtPoly* poly = nullptr;
            if (dtStatusFailed(m.mesh->getTileAndPolyByRef(refs[static_cast<std::size_t>(i)], &tile, &poly))) continue;
            float verts[DT_VERTS_PER_POLYGON * 3];
            for (int v = 0; v < poly->vertCount; ++v) dtVcopy(&verts[v * 3], &tile->verts[poly->verts[v] * 3]);
            if (!dtPointInPolygon(pos, verts, poly->vertCount)) continue;
            float h = 0;
            if (dtStatusFailed(m.query->getPolyHeight(refs[static_cast<std::size_t>(i)], pos, &h))) continue;
            return Vector3{pos[0], h, pos[2]};
        }
    }
    return origin;
}

} // namespace platform
