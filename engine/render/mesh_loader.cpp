/*
 * Reads triangle meshes from OBJ or JSON and returns a shared Mesh, or null with a message that
 * names the place of the first problem. loadMesh chooses the parser by file extension. The OBJ
 * path collects positions, texture coordinates and normals and creates vertices as faces refer to
 * them, mirroring x on the way; the JSON path checks its vector lists first and keeps coordinates
 * as given. Both store sub-meshes as ranges of one index list, compute normals when the input has
 * none, and finish with markChanged so that the bounds fit the data.
 */
#include "engine/render/mesh_loader.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>
#include <vector>

#include "engine/assets/json_text.h"

namespace engine {

namespace {

// Gives the parsers a single expression for setting the message and returning null. The error
// pointer may be null.
std::shared_ptr<Mesh> fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return nullptr;
}

// --- OBJ

struct ObjState {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    // Corners that agree in all three indices share a vertex. A corner that differs in its normal
    // or texture coordinate gets a vertex of its own, as a Vertex holds one of each.
    std::map<std::tuple<int, int, int>, uint32_t> vertexOf;  // (v, vt, vn) -> vertex
    Mesh mesh;
    // One index list per future sub-mesh. It starts with one list so that faces before any usemtl
    // line have a place to go.
    std::vector<std::vector<uint32_t>> groups{1};
    bool anyNormals = false;
};

// A 1-based (or negative, from the end) OBJ index into a list of `count`; -1 when absent,
// false when out of range.
bool resolveIndex(std::string_view s, size_t count, int& out) {
    if (s.empty()) {
        out = -1;
        return true;
    }
    long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text has to be a number, so "3x" fails, and so does 0, because OBJ counts from 1.
    if (ec != std::errc() || p != s.data() + s.size() || v == 0) return false;
    // With 8 entries, 1 becomes 0 and -1 becomes 7. The count is that of the entries read so far,
    // so a face can refer only to lines above it.
    long idx = v > 0 ? v - 1 : long(count) + v;
    if (idx < 0 || idx >= long(count)) return false;
    out = int(idx);
    return true;
}

// Turns one face corner, such as "1/2/3", into a vertex index, creating the vertex on first use.
bool objVertex(ObjState& st, std::string_view token, uint32_t& out, std::string& why) {
    std::string_view parts[3];
    size_t n = 0, start = 0;
    // Running up to and including token.size() closes the last part. "1//3" gives "1", "" and "3";
    // "1" leaves the other two parts empty, which resolveIndex reads as absent.
    for (size_t i = 0; i <= token.size() && n < 3; ++i) {
        if (i == token.size() || token[i] == '/') {
            parts[n++] = token.substr(start, i - start);
            start = i + 1;
        }
    }
    int v = -1, vt = -1, vn = -1;
    // The position is the one part that must be present, hence the extra test for -1.
    if (!resolveIndex(parts[0], st.positions.size(), v) || v < 0) {
        why = "vertex \"" + std::string(parts[0]) + "\" is not one of the " +
              std::to_string(st.positions.size()) + " positions";
        return false;
    }
    if (!resolveIndex(parts[1], st.uvs.size(), vt)) {
        why = "texture coordinate \"" + std::string(parts[1]) + "\" is out of range";
        return false;
    }
    if (!resolveIndex(parts[2], st.normals.size(), vn)) {
        why = "normal \"" + std::string(parts[2]) + "\" is out of range";
        return false;
    }
    auto key = std::make_tuple(v, vt, vn);
    auto it = st.vertexOf.find(key);
    if (it != st.vertexOf.end()) {
        out = it->second;
        return true;
    }
    Vertex vert;
    Vec3 p = st.positions[size_t(v)];
    // Position and normal are mirrored together, or lighting would not match the surface.
    // parseObjMesh reverses the triangles for the same reason.
    vert.position = {-p.x, p.y, p.z};
    if (vn >= 0) {
        Vec3 nn = st.normals[size_t(vn)];
        vert.normal = {-nn.x, nn.y, nn.z};
        st.anyNormals = true;
    }
    // v is flipped, so 0.25 in the file becomes 0.75 here.
    if (vt >= 0) vert.uv = {st.uvs[size_t(vt)].x, 1 - st.uvs[size_t(vt)].y};
    out = static_cast<uint32_t>(st.mesh.vertices.size());
    st.mesh.vertices.push_back(vert);
    st.vertexOf.emplace(key, out);
    return true;
}

// Writes to consecutive floats, so callers pass the address of a vector's first component. Numbers
// after the requested count are ignored.
bool readFloats(std::istringstream& in, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        if (!(in >> out[i])) return false;
    }
    return true;
}

// --- JSON

using Json = nlohmann::json;

bool readVec(const Json& j, int size, float* out) {
    if (!j.is_array() || int(j.size()) != size) return false;
    for (int i = 0; i < size; ++i) {
        if (!j[size_t(i)].is_number()) return false;
        out[i] = j[size_t(i)].get<float>();
    }
    return true;
}

// A list of vectors, nested ([[x, y, z], ...]) or flat ([x, y, z, ...]).
bool readVectors(const Json& j, int size, std::vector<Vec4>& out, std::string& where) {
    // Results are always Vec4, with unused components zero, so that one function serves positions,
    // normals and texture coordinates. On failure, where holds the pointer suffix of the bad
    // element, or nothing when the list as a whole is wrong.
    out.clear();
    if (!j.is_array()) {
        where = "";
        return false;
    }
    // The first element decides the layout, and the rest must follow it. An empty array counts as
    // nested and succeeds with no vectors.
    bool flat = !j.empty() && j[0].is_number();
    if (flat) {
        if (j.size() % size_t(size) != 0) {
            where = "";
            return false;
        }
        // With size 3, nine numbers make three vectors; a bad number at position 4 is reported as
        // "/4".
        for (size_t i = 0; i < j.size(); i += size_t(size)) {
            Vec4 v(0);
            for (int k = 0; k < size; ++k) {
                if (!j[i + size_t(k)].is_number()) {
                    where = "/" + std::to_string(i + size_t(k));
                    return false;
                }
                v[k] = j[i + size_t(k)].get<float>();
            }
            out.push_back(v);
        }
        return true;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        Vec4 v(0);
        if (!readVec(j[i], size, &v[0])) {
            where = "/" + std::to_string(i);
            return false;
        }
        out.push_back(v);
    }
    return true;
}

// Appends to out without clearing it, which lets the sub-meshes of a JSON mesh collect in one
// list.
bool readIndices(const Json& j, size_t vertexCount, std::vector<uint32_t>& out, std::string& where,
                 std::string& why) {
    if (!j.is_array()) {
        why = "expected an array of vertex indices";
        return false;
    }
    if (j.size() % 3 != 0) {
        why = std::to_string(j.size()) + " indices do not make whole triangles";
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        // The sign is tested before the cast to unsigned, where -1 would turn into a huge number.
        // Values such as 1.0 are refused because they are not JSON integers.
        if (!j[i].is_number_integer() || j[i].get<int64_t>() < 0 ||
            uint64_t(j[i].get<int64_t>()) >= vertexCount) {
            where = "/" + std::to_string(i);
            why = "index " + jsonSketch(j[i]) + " is not one of the " +
                  std::to_string(vertexCount) + " vertices";
            return false;
        }
        out.push_back(static_cast<uint32_t>(j[i].get<int64_t>()));
    }
    return true;
}

}  // namespace

std::shared_ptr<Mesh> parseObjMesh(std::string_view text, const std::string& source,
                                   std::string* error) {
    ObjState st;
    st.mesh.name = std::filesystem::path(source).stem().string();
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNo = 0;
    std::vector<uint32_t> face;
    while (std::getline(lines, line)) {
        ++lineNo;
        std::istringstream in(line);
        std::string tag;
        // Reading the tag skips white space, so blank lines, including those with only a carriage
        // return, fail here and are passed over.
        if (!(in >> tag) || tag[0] == '#') continue;
        auto where = [&] { return source + ":" + std::to_string(lineNo) + ": "; };
        if (tag == "v" || tag == "vn") {
            Vec3 v;
            if (!readFloats(in, &v.x, 3))
                return fail(error, where() + "expected three numbers after \"" + tag + "\"");
            (tag == "v" ? st.positions : st.normals).push_back(v);
        } else if (tag == "vt") {
            Vec2 v;
            if (!readFloats(in, &v.x, 2))
                return fail(error, where() + "expected two numbers after \"vt\"");
            st.uvs.push_back(v);
        } else if (tag == "usemtl") {
            // Starts a new group only when the current one has faces, so repeated usemtl lines
            // leave no empty sub-meshes. The material's name is not kept; groups follow file
            // order.
            if (!st.groups.back().empty()) st.groups.emplace_back();
        } else if (tag == "f") {
            face.clear();
            std::string token;
            while (in >> token) {
                uint32_t idx = 0;
                std::string why;
                if (!objVertex(st, token, idx, why)) return fail(error, where() + why);
                face.push_back(idx);
            }
            if (face.size() < 3)
                return fail(error, where() + "a face needs at least three vertices");
            // A fan; mirrored x turns the winding, so each triangle is reversed to stay outward.
            for (size_t i = 1; i + 1 < face.size(); ++i) {
                // A face a b c d becomes (a, c, b) and (a, d, c).
                st.groups.back().insert(st.groups.back().end(), {face[0], face[i + 1], face[i]});
            }
        }
    }
    // Vertices come into being only through faces, so a file with positions alone ends here as
    // well.
    if (st.mesh.vertices.empty()) return fail(error, source + ": no faces");
    for (const auto& g : st.groups) {
        if (g.empty()) continue;
        st.mesh.subMeshes.push_back({uint32_t(st.mesh.indices.size()), uint32_t(g.size())});
        st.mesh.indices.insert(st.mesh.indices.end(), g.begin(), g.end());
    }
    // An empty list already means one sub-mesh over all indices, so a single entry would add
    // nothing.
    if (st.mesh.subMeshes.size() == 1) st.mesh.subMeshes.clear();
    // Normals are computed only if no corner named one, so that normals from the file are not
    // overwritten.
    if (!st.anyNormals) st.mesh.recalculateNormals();
    st.mesh.markChanged();
    return std::make_shared<Mesh>(std::move(st.mesh));
}

// Parse failures are reported at "/", the root of the document.
std::shared_ptr<Mesh> parseJsonMesh(std::string_view text, const std::string& source,
                                    std::string* error) {
    std::string failure;
    std::optional<Json> doc = parseJsonText(text, failure);
    if (!doc) return fail(error, source + ": /: " + failure);
    return readJsonMesh(*doc, source, error);
}

std::shared_ptr<Mesh> readJsonMesh(const nlohmann::json& doc, const std::string& source,
                                   std::string* error) {
    if (!doc.is_object()) return fail(error, source + ": /: expected an object");
    auto at = [&](const std::string& ptr, const std::string& why) {
        return fail(error, source + ": " + ptr + ": " + why);
    };

    auto mesh =
        std::make_shared<Mesh>(doc.value("name", std::filesystem::path(source).stem().string()));
    std::vector<Vec4> pos, nrm, uv;
    std::string where;
    if (!doc.contains("positions") || !readVectors(doc["positions"], 3, pos, where)) {
        return at("/positions" + where, "expected a list of [x, y, z]");
    }
    // Normals and texture coordinates are optional, but when present they must match the positions
    // in number, as the loop below reads all three by the same index.
    if (doc.contains("normals") &&
        (!readVectors(doc["normals"], 3, nrm, where) || nrm.size() != pos.size())) {
        return at("/normals" + where, "expected one [x, y, z] per position");
    }
    if (doc.contains("uvs") &&
        (!readVectors(doc["uvs"], 2, uv, where) || uv.size() != pos.size())) {
        return at("/uvs" + where, "expected one [u, v] per position");
    }
    for (size_t i = 0; i < pos.size(); ++i) {
        Vertex v;
        v.position = Vec3(pos[i]);
        if (!nrm.empty()) v.normal = Vec3(nrm[i]);
        if (!uv.empty()) v.uv = Vec2(uv[i]);
        mesh->vertices.push_back(v);
    }

    std::string why;
    if (doc.contains("subMeshes")) {
        const Json& subs = doc["subMeshes"];
        if (!subs.is_array() || subs.empty())
            return at("/subMeshes", "expected a list of index lists");
        for (size_t s = 0; s < subs.size(); ++s) {
            // Taken before readIndices appends. If the first list has 6 indices and the second 3,
            // the ranges are (0, 6) and (6, 3).
            uint32_t start = uint32_t(mesh->indices.size());
            if (!readIndices(subs[s], pos.size(), mesh->indices, where, why)) {
                return at("/subMeshes/" + std::to_string(s) + where, why);
            }
            mesh->subMeshes.push_back({start, uint32_t(mesh->indices.size()) - start});
        }
    } else if (!doc.contains("indices") ||
               !readIndices(doc["indices"], pos.size(), mesh->indices, where, why)) {
        // When the key is missing, readIndices has not run and why is still empty, so the general
        // message is used.
        return at("/indices" + where, why.empty() ? "expected a list of vertex indices" : why);
    }
    // Needs the indices in place and checked, and so comes after both branches.
    if (nrm.empty()) mesh->recalculateNormals();
    mesh->markChanged();
    return mesh;
}

// The file is opened before its extension is looked at, so a path that cannot be opened is
// reported as such whatever its format.
std::shared_ptr<Mesh> loadMesh(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, path + ": cannot open the mesh file");
    std::stringstream buf;
    buf << in.rdbuf();
    std::string ext = std::filesystem::path(path).extension().string();
    // Makes ".OBJ" match ".obj". The cast is needed because tolower is undefined for negative char
    // values.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".obj") return parseObjMesh(buf.str(), path, error);
    if (ext == ".json") return parseJsonMesh(buf.str(), path, error);
    return fail(error, path + ": unknown mesh format \"" + ext + "\" (expected .obj or .json)");
}

}  // namespace engine
