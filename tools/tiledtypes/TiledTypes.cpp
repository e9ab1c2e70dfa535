// Writes the Tiled project of the world map: the custom property types a designer picks from instead
// of typing. "Component" lists every component type a map object's "component" (or the map's
// "roomComponent") property may name; each component type is a class whose members are its fields,
// to copy onto the object as properties of the same names.
//
//   emberleap_tiledtypes OUT.tiled-project
#include "engine/core/Reflection.h"
#include "engine/runtime/EngineModules.h"
#include "game/GameTypes.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Tiled's kind of property for a field. Refs, vectors, choices and lists are typed as text, as the
// scene files write them. The defaults are Tiled's own (a field's default is its component's, which
// may need a scene to be read; the map leaves unset fields at the component's default anyway).
Json member(const eng::FieldInfo& field)
{
    const std::string& t = field.typeName;
    const bool plain = t == "bool" || t == "int" || t == "float" || t == "string";
    Json m;
    m["name"] = field.name;
    m["type"] = plain ? t : "string";
    m["value"] = t == "bool" ? Json(false) : t == "int" ? Json(0) : t == "float" ? Json(0.0) : Json("");
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: emberleap_tiledtypes OUT.tiled-project\n");
        return 2;
    }
    eng::TypeRegistry types;
    eng::registerEngineTypes(types);
    game::registerGameTypes(types);

    Json names = Json::array();
    Json classes = Json::array();
    int id = 2;
    for (const auto& [name, info] : types.all()) {
        if (!info->create)
            continue;
        names.push_back(name);
        Json members = Json::array();
        for (const eng::FieldInfo& f : info->fields)
            if (!f.readOnly)
                members.push_back(member(f));
        Json c;
        c["id"] = id++;
        c["name"] = name;
        c["type"] = "class";
        c["useAs"] = Json::array({"property"});
        c["members"] = std::move(members);
        classes.push_back(std::move(c));
    }
    Json component;
    component["id"] = 1;
    component["name"] = "Component";
    component["type"] = "enum";
    component["storageType"] = "string";
    component["values"] = std::move(names);
    component["valuesAsFlags"] = false;

    Json project;
    project["automappingRulesFile"] = "";
    project["commands"] = Json::array();
    project["extensionsPath"] = "extensions";
    project["folders"] = Json::array({"."});
    Json all = Json::array({std::move(component)});
    for (Json& c : classes)
        all.push_back(std::move(c));
    project["propertyTypes"] = std::move(all);

    std::ofstream out(argv[1], std::ios::binary);
    out << project.dump(1) << "\n";
    if (!out) {
        std::fprintf(stderr, "emberleap_tiledtypes: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
