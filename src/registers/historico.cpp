/*
 * Gathers a person's past lines from two or three data files into one vector and shows them in a
 * grid. mostraHistorico checks the name, calls historicoCompras for the lines and copies them into
 * the grid it is given, which criaGradeHistorico builds. A single lambda, le, reads one file per
 * call; the calls differ only in file, columns, label and name condition, and valorHistorico
 * formats the money on the way.
 */
#include "registers/historico.h"

#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/forms.h"
#include "common/money.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "stock/arquivos.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>

namespace cavoro {

QString valorHistorico(const QString& texto) {
    if (texto.isEmpty()) return texto;
    const auto m = Money::parse(texto);
    if (!m) return texto;
    return m->format(u"###,###.00");
}

std::vector<LinhaHistorico> historicoCompras(const QString& nome, bool comEstoque) {
    std::vector<LinhaHistorico> linhas;
    // Appends one file's matches to linhas. Column names are placed in the SQL text, while nome is
    // bound as a parameter, so a quote in a name does not break the statement. A given condicao
    // replaces the usual equality on colNome, which is then not used.
    const auto le = [&](const FileLayout& arquivo, const QString& colNome, const QString& colNumero,
                        const QString& colDescricao, const QString& colValor, const QString& tipo,
                        const QString& condicao = {}) {
        const Db db = Db::open(arquivo);
        // The dates are date columns: ascending order is the order of the days.
        db.forEach(QStringLiteral("SELECT data, %1, %2, %3 FROM cada WHERE %4 ORDER BY data, rowid")
                       .arg(colNumero, colDescricao, colValor,
                            condicao.isEmpty() ? arquivo.table(QStringLiteral("cada"))->igual(colNome) : condicao),
                   {nome}, [&](const Row& r) {
                       linhas.push_back({r.text(QStringLiteral("data")), r.text(colNumero), r.text(colDescricao),
                                         valorHistorico(r.text(colValor)), tipo});
                   });
    };
    // The kinds are appended one after the other and not merged by date: a sale in May comes
    // before a service order in March.
    le(arq::cavoro13(), col::cavoro13::cliente, col::cavoro13::doc, col::cavoro13::produto, col::cavoro13::unitario,
       QStringLiteral("Venda"));
    le(arq::cavoro14(), col::cavoro14::a1, col::cavoro14::cd, col::cavoro14::s1, col::cavoro14::vv5,
       QStringLiteral("Serviço"));
    if (comEstoque)
        // The stock editor keeps a typed supplier without its quotes: the name rule on both sides
        // finds "Distribuidora D'ávila" under either spelling.
        le(arq::cavoro17(), col::cavoro17::fornecedor, col::cavoro17::cd, col::cavoro17::descricao, col::cavoro17::valor,
           QStringLiteral("Estoque"), QStringLiteral("fornecedor_n = chavenome(?)"));
    return linhas;
}

Grade* criaGradeHistorico(bool fornecedor, QWidget* parent) {
    const auto pad = [](int antes, const char* t, int depois) {
        return QString(antes, u' ') + QString::fromUtf8(t) + QString(depois, u' ');
    };
    const QStringList titulos{pad(0, "Data", fornecedor ? 17 : 11), pad(1, "Número", 4),
                              pad(1, "Produto / Serviço", fornecedor ? 59 : 64), pad(1, "Valor", 12),
                              pad(1, "Tipo", fornecedor ? 9 : 10)};
    auto* g = new Grade(QStringLiteral("Grid1"), titulos, parent);
    QFont f = msSansSerif(9.75, true);
    g->setFont(f);
    g->setStyleSheet(QStringLiteral("QTableView { color: #404040 }"));
    const QFontMetrics fm(f);
    // The blanks in the titles set the widths: "Data" with 17 blanks gives a supplier 21
    // characters, with 11 it gives a client 15. The text is measured in the grid's own font, plus
    // 8 pixels.
    for (int c = 0; c < titulos.size(); ++c) g->setColumnWidth(c, fm.horizontalAdvance(titulos.at(c)) + 8);
    // Integer division: rows are 33 pixels high.
    g->verticalHeader()->setDefaultSectionSize(500 / 15);
    return g;
}

void mostraHistorico(QLineEdit* nome, Grade* grade, bool comEstoque) {
    if (nome->text().isEmpty()) {
        recusaCampo(nome, QStringLiteral("O campo [Nome], não pode ficar em branco."));
        return;
    }
    ampulheta();
    grade->limpa();
    // historicoCompras returns the full vector before the first row is added, so a read error in
    // any of the files leaves the grid empty, not half filled.
    tenta(QStringLiteral("Não foi possível ler o histórico."), [&] {
        for (const LinhaHistorico& l : historicoCompras(nome->text(), comEstoque))
            grade->adiciona({l.data, l.numero, l.descricao, l.valor, l.tipo});
    });
    cursorNormal();
    grade->listra();
    grade->scrollToTop();
    grade->horizontalScrollBar()->setValue(0);
}

}  // namespace cavoro
