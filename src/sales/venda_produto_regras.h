#pragma once
// The lists of the sale's product and service picker: products by part of the name (the first 29
// by internal code) or by category (all of them), each with its stock by the sale's rule
// (entries - (sold + ordered + exits); service orders do not count) and the mark of a stock under
// the product's minimum; services by part of the name. Products hidden from sales are never listed.
#include "common/money.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace cavoro {

struct ProdutoPicker {
    QString nome;     // A3 as stored
    QString estoque;  // "2,5", "-3", "0"
    bool abaixoDoMinimo = false;
    QString preco1;   // A12 "###,##0.00"
    QString preco2;   // A13 "###,##0.00"
    QString cd;
};

struct ServicoPicker {
    QString nome;   // A1
    QString preco;  // A5 "###,##0.00"
    QString cd;
};

// At most this many products come back from a name search.
inline constexpr int kLimiteNomePicker = 29;

std::vector<ProdutoPicker> produtosPorNome(const QString& parte);
std::vector<ProdutoPicker> produtosPorCategoria(const QString& categoria);
std::vector<ServicoPicker> servicosPorNomePicker(const QString& parte);
// Every category name, in order of name.
QStringList categoriasPicker();

// The stock of each code by the sale's rule (codes without movements are absent: 0).
QHash<QString, Money> estoqueDaVenda(const QStringList& codigos);

}  // namespace cavoro
