/*
 * Builds two register layouts from one shared column list, so both agree on cd and A1 to A17. Each
 * layout is a local static, built on the first call and handed out by reference afterwards.
 */
#include "registers/arquivos.h"

namespace cavoro::arq {
namespace {

std::vector<Column> pessoa() {
    std::vector<Column> c{{"cd", Kind::Code}};
    // Only A15 is a memo; the other sixteen are plain text.
    for (int i = 1; i <= 17; ++i) c.push_back({QStringLiteral("A%1").arg(i), i == 15 ? Kind::Memo : Kind::Text});
    return c;
}

Table tabela(std::vector<Column> colunas, std::vector<QStringList> indices) {
    Table t;
    t.name = QStringLiteral("cada");
    t.columns = std::move(colunas);
    t.indexes = std::move(indices);
    return t;
}

}  // namespace

const FileLayout& cavoro2() {
    static const FileLayout f = [] {
        std::vector<Column> c = pessoa();
        c.push_back({"d", Kind::Text});
        c.push_back({"m", Kind::Text});
        c.push_back({"TB", Kind::Text});
        c.push_back({"data", Kind::Date});
        // The last index covers d and m together, as a pair.
        return FileLayout{"cavoro2.Mdb", {tabela(c, {{"cd"}, {"A1_k"}, {"A3_k"}, {"A13_k"}, {"A14_k"}, {"d", "m"}})}};
    }();
    return f;
}

const FileLayout& cavoro3() {
    static const FileLayout f{"cavoro3.Mdb", {tabela(pessoa(), {{"cd"}, {"A1_k"}, {"A3_k"}, {"A13_k"}, {"A14_k"}})}};
    return f;
}

}  // namespace cavoro::arq
