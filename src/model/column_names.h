#pragma once
// The entity columns by the names of their constants in namespace col (model/entity.h), for
// sources that set a column by name. Several names may give one column: a column means different
// things in rows of different categories.

#include <span>
#include <string_view>

struct NamedColumn {
    const char* name; // the constant's name: "Hp", "DropRange"
    int column;
};

// Every constant of namespace col, in the order entity.h declares them.
std::span<const NamedColumn> entityColumnNames();

// The column of that constant's name (the case counts), or -1.
int entityColumnByName(std::string_view name);
