#pragma once
// The category and subcategory names. A name is its own key: the registers only add names that
// are not there yet (compared without regard to case) and delete names; nothing renames, and
// nothing links them to each other or to the products that carry them.
#include "common/cadastro.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace cavoro {

struct Subcategoria {
    QString nome;       // a1
    QString categoria;  // a2, the name of its category
    Carimbo carimbo;    // its row as read
};

// Every category, by name.
QStringList categorias();
// The same with each row's stamp: the register's list.
std::vector<Nomeado> categoriasListadas();
// Adds the category unless one of that name exists; true when it was added.
bool gravaCategoria(const QString& nome);
// Deletes the category a list showed, only while its row is still stored so (else RegistroMudou,
// nothing deleted).
void apagaCategoria(const Carimbo& listada);

// Every subcategory of every category, by name.
std::vector<Subcategoria> subcategorias();
// The subcategory names of one category, in the order they were added.
QStringList subcategoriasDe(const QString& categoria);
// Adds the subcategory unless one of that name exists under any category; true when added.
bool gravaSubcategoria(const QString& nome, const QString& categoria);
// Deletes the subcategory a list showed, only while its row is still stored so.
void apagaSubcategoria(const Carimbo& listada);

}  // namespace cavoro
