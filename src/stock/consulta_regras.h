#pragma once
// The price lookup's lists without any widget: the products offered in sales look-ups (check2 "0")
// with their current stock by the catalogue's one stock rule, both sale prices and the barcode;
// and one product in detail.
#include "common/money.h"

#include <QString>
#include <optional>
#include <vector>

namespace cavoro::consulta {

// One row of the lookup's grid, every cell as shown.
struct Linha {
    QString cd;
    QString nome;
    QString estoque;  // "12", "2,5", "-3"
    QString preco1;   // "###,##0.00"
    QString preco2;
    QString barras;
};

// The first `n` products by name; products that share the name at the last place all come.
std::vector<Linha> primeiros(int n);
// Products whose name contains the text (as typed, case and accents ignored), by name.
std::vector<Linha> porNome(const QString& parte);
// Products whose barcode contains the text, by barcode; an empty text lists nothing.
std::vector<Linha> porBarras(const QString& parte);
// Products of a category (the whole name, case and accents ignored), by internal code.
std::vector<Linha> porCategoria(const QString& categoria);
// Products on promotion, by name.
std::vector<Linha> promocao();
// Category names, in name order.
QStringList categorias();

// One product as the detail pop-up shows it: every column as stored.
struct Detalhe {
    QString cd, nome, unidade, interno, preco1, preco2, obs, foto;
};
std::optional<Detalhe> detalhePorCodigo(const QString& cd);
// The first product of the name (case and accents ignored).
std::optional<Detalhe> detalhePorNome(const QString& nome);

}  // namespace cavoro::consulta
