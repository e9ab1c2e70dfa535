#pragma once
// Messages and custom properties for the parts of a Tiled map's import: every error is one line
// "<where>: <what>" in the import's error; optional properties are read with their expected type;
// a property's value becomes scene data (refs the paths of the objects made for map objects).
#include "engine/tiled/detail/TiledImportState.h"

#include <string>

namespace eng::detail {

class PropertyReader {
public:
    explicit PropertyReader(ImportState& s) : s_(s) {}

    // False, with "<where>: <what>" as the import's error.
    bool fail(const std::string& where, const std::string& what);
    // "<map>: layer \"L\"" and "<map>: layer \"L\", object 12".
    std::string at(const FlatLayer& l) const;
    std::string at(const FlatLayer& l, const TiledObject& o) const;

    // An absent property leaves `out` as it is; one of another type is an error.
    bool getString(const TiledProperties& props, const char* name, std::string& out,
                   const std::string& where);
    bool getBool(const TiledProperties& props, const char* name, bool& out, const std::string& where);
    bool getNumber(const TiledProperties& props, const char* name, double& out, const std::string& where);
    bool getInt(const TiledProperties& props, const char* name, int& out, const std::string& where);

    // A property's value as scene data: refs become paths, files asset paths, colours "#rrggbbaa".
    bool value(const TiledProperty& p, const std::string& where, Json& out);

protected:
    ImportState& s_;

private:
    bool wrongType(const TiledProperty& p, const std::string& where, const char* expected);
};

} // namespace eng::detail
