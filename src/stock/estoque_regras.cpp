#include "stock/estoque_regras.h"

#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "catalogue/arquivos.h"
#include "catalogue/produtos.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/textfold.h"
#include "registers/arquivos.h"
#include "stock/arquivos.h"

namespace cavoro::estoque {
namespace {

const QString kTabela = QStringLiteral("cada");

// How a loaded document shows its money: no leading zero, ",00" for zero.
QString comoCarregado(const QString& armazenado) { return Money::fromText(armazenado).format(u"###,###.00"); }

std::optional<ProdutoAchado> produto(const QString& onde, const Params& valores) {
    const Db db = Db::open(arq::cavoro6());
    const auto r = db.first(QStringLiteral("SELECT CD, A3, A10 FROM cada WHERE ") + onde +
                                QStringLiteral(" ORDER BY rowid LIMIT 1"),
                            valores);
    if (!r) return std::nullopt;
    return ProdutoAchado{r->text(QStringLiteral("CD")), r->text(QStringLiteral("A3")), r->text(QStringLiteral("A10"))};
}

QString numeroLinha(size_t i) { return QString::number(i + 1); }

// The cost of a product created from a line: its unit value with the product's four decimals.
QString custoDe(const Linha& l) {
    if (!l.valor.isEmpty() || l.unitario.isEmpty()) return l.valor;
    return unitarioMostrado(l.unitario);
}

}  // namespace

std::optional<Money> leNumero(const QString& texto) { return Money::parse(texto); }

QString subtotal(const QString& qtda, const QString& valor) {
    const auto t = Money::totalLinhaTexto(qtda, valor);
    return t ? t->format(u"###,##0.00") : QString();
}

std::optional<QString> unitarioGuardado(const QString& texto) {
    if (!leNumero(texto)) return std::nullopt;
    QString t = texto.trimmed();
    bool negativo = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negativo = t.startsWith(u'-');
        t = t.mid(1).trimmed();
    }
    t.remove(u'.');
    const qsizetype virgula = t.indexOf(u',');
    QString inteiro = virgula < 0 ? t : t.left(virgula);
    QString fracao = virgula < 0 ? QString() : t.mid(virgula + 1);
    while (fracao.size() > 2 && fracao.endsWith(u'0')) fracao.chop(1);
    if (fracao.size() > 10) return std::nullopt;
    while (fracao.size() < 2) fracao += u'0';
    qsizetype zeros = 0;
    while (zeros < inteiro.size() - 1 && inteiro.at(zeros) == u'0') ++zeros;
    inteiro = inteiro.mid(zeros);
    if (inteiro.isEmpty()) inteiro = QStringLiteral("0");
    QString agrupado;
    for (qsizetype i = 0; i < inteiro.size(); ++i) {
        if (i > 0 && (inteiro.size() - i) % 3 == 0) agrupado += u'.';
        agrupado += inteiro.at(i);
    }
    const bool zero = inteiro == QStringLiteral("0") && fracao.count(u'0') == fracao.size();
    return (negativo && !zero ? QStringLiteral("-") : QString()) + agrupado + u',' + fracao;
}

QString unitarioMostrado(const QString& guardado) {
    const auto texto = unitarioGuardado(guardado);
    if (!texto || guardado.trimmed().isEmpty()) {
        const auto v = leNumero(guardado);
        return v && !guardado.trimmed().isEmpty() ? v->formatCasas(2, 4) : guardado;
    }
    // Four decimals, the rest rounded half away from zero as every shown amount is.
    const qsizetype virgula = texto->indexOf(u',');
    const QString extra = texto->mid(virgula + 5);
    Money v = Money::fromText(texto->left(virgula + 5));
    if (!extra.isEmpty() && extra.at(0) >= u'5') v += Money::fromUnits(texto->startsWith(u'-') ? -1 : 1);
    return v.formatCasas(2, 4);
}

QString totalGuardado(const QString& guardado, const QString& mostrado) {
    if (mostrado == comoCarregado(guardado)) return guardado;
    const auto a = leNumero(mostrado), b = leNumero(guardado);
    return a && b && *a == *b && !guardado.trimmed().isEmpty() ? guardado : mostrado;
}

QString totalDocumento(const QString& vv1, const QString& vv2, const QString& vv3, const QString& vv4) {
    return (Money::fromText(vv1) + Money::fromText(vv2) + Money::fromText(vv3) - Money::fromText(vv4))
        .format(u"###,##0.00");
}

QString somaTexto(const QString& total, const QString& parcela, bool subtrai) {
    const Money p = Money::fromText(parcela);
    return (Money::fromText(total) + (subtrai ? -p : p)).format(u"###,##0.00");
}

QString regraFornecedor(const QString& nome, const QStringList& aceitos) {
    if (!nome.isEmpty() && aceitos.contains(nome)) return nome;
    QString t = nome;
    t.remove(u'\'');
    t.remove(u'"');
    int i = 0;
    while (i < t.size() && t.at(i) == u' ') ++i;
    return t.mid(i);
}

QString regraOperacao(const QString& op) { return op == kSaida ? kSaida : kEntrada; }

std::optional<Documento> leDocumento(const QString& cd) {
    if (cd.isEmpty()) return std::nullopt;
    const Db db = Db::open(arq::cavoro17());
    const std::vector<Row> rows =
        db.query(QStringLiteral("SELECT ") + Carimbo::colunas() + QStringLiteral(" FROM cada WHERE cd = ? ORDER BY rowid"), {cd});
    if (rows.empty()) return std::nullopt;
    const Row& c = rows.front();
    Documento d;
    d.carimbo = Carimbo::deLinhas(db, kTabela, QStringLiteral("cd"), cd, rows);
    d.cd = c.text(QStringLiteral("cd"));
    d.fornecedor = c.text(QStringLiteral("fornecedor"));
    d.documento = c.text(QStringLiteral("documento"));
    d.operacao = c.text(QStringLiteral("operacao"));
    for (const char* v : {"vv1", "vv2", "vv3", "vv4", "vv5"}) d.totaisGuardados << c.text(QString::fromLatin1(v));
    d.vv1 = comoCarregado(d.totaisGuardados[0]);
    d.vv2 = comoCarregado(d.totaisGuardados[1]);
    d.vv3 = comoCarregado(d.totaisGuardados[2]);
    d.vv4 = comoCarregado(d.totaisGuardados[3]);
    d.vv5 = comoCarregado(d.totaisGuardados[4]);
    for (const Row& r : rows) {
        Linha l;
        l.qtda = r.text(QStringLiteral("qtda"));
        l.codigo = r.text(QStringLiteral("codigo"));
        l.descricao = r.text(QStringLiteral("descricao"));
        l.unitario = r.text(QStringLiteral("valor"));
        l.valor = unitarioMostrado(l.unitario);
        if (!l.qtda.isEmpty()) {
            const auto t = Money::totalLinhaTexto(l.qtda, l.unitario);
            l.subtotal = t ? t->format(u"###,###.00") : QString();
        }
        d.linhas.push_back(std::move(l));
    }
    return d;
}

// A typed code names no row: the first product holding it.
std::optional<ProdutoAchado> produtoPorCodigo(const QString& cd) { return produto(QStringLiteral("CD = ?"), {cd}); }
std::optional<ProdutoAchado> produtoPorNome(const QString& nome) {
    // The product found by its name, by its row: another product may hold its code.
    const qint64 linha = linhaPorNome(Db::open(arq::cavoro6()), nome);
    if (linha == 0) return std::nullopt;
    return produto(QStringLiteral("rowid = ?"), {linha});
}

QStringList nomesFornecedores() {
    const Db db = Db::open(arq::cavoro3());
    QStringList out;
    db.forEach(QStringLiteral("SELECT a1 FROM cada ORDER BY A1_k"), {}, [&](const Row& r) { out << r.text(QStringLiteral("a1")); });
    return out;
}

QStringList nomesProdutos() {
    const Db db = Db::open(arq::cavoro6());
    QStringList out;
    db.forEach(QStringLiteral("SELECT A3 FROM cada ORDER BY A1_k"), {}, [&](const Row& r) { out << r.text(QStringLiteral("A3")); });
    return out;
}

Gravado grava(const Documento& doc, const QString& margemTexto, const QDate& dia) {
    const bool entrada = doc.operacao != kSaida;
    const QString margem = margemTexto.isEmpty() ? QStringLiteral("0") : margemTexto;
    // Everything that could stop the save half-way is checked before anything is written.
    if (entrada && !leNumero(margem))
        throw Recusa{QStringLiteral("A margem \"%1\" não é um número; corrija a margem e grave de novo.").arg(margem)};
    std::vector<QString> precos(doc.linhas.size());
    std::vector<QString> unitarios(doc.linhas.size());
    for (size_t i = 0; i < doc.linhas.size(); ++i) {
        const Linha& l = doc.linhas[i];
        // The unit value goes back as it came (a loaded or imported line keeps every decimal).
        unitarios[i] = l.unitario.isEmpty() ? l.valor : l.unitario;
        if (l.qtda.trimmed().isEmpty() || !leNumero(l.qtda))
            throw Recusa{QStringLiteral("A quantidade \"%1\" da linha %2 não é um número; retire a linha, corrija e lance de novo.")
                             .arg(l.qtda, numeroLinha(i))};
        if (!leNumero(unitarios[i]))
            throw Recusa{QStringLiteral("O valor \"%1\" da linha %2 não é um número; retire a linha, corrija e lance de novo.")
                             .arg(l.valor, numeroLinha(i))};
        if (!entrada) continue;
        if (l.descricao.trimmed().isEmpty())
            throw Recusa{QStringLiteral("A linha %1 não tem descritivo; numa entrada cada linha precisa do nome do produto.")
                             .arg(numeroLinha(i))};
        const auto p = precoPorMargem(custoDe(l), margem);
        if (!p) throw Recusa{QStringLiteral("O preço de venda da linha %1 não pôde ser calculado.").arg(numeroLinha(i))};
        precos[i] = *p;
    }
    // A total still showing what is stored goes back as stored.
    const bool guardados = doc.totaisGuardados.size() == 5;
    const QStringList mostrados{doc.vv1, doc.vv2, doc.vv3, doc.vv4, doc.vv5};
    QStringList totais;
    for (int i = 0; i < 5; ++i) totais << (guardados ? totalGuardado(doc.totaisGuardados[i], mostrados[i]) : mostrados[i]);

    // The movement rows and the products they create are written together or not at all.
    UnidadeDeTrabalho uow({&arq::cavoro6(), &arq::cavoro17()});
    Db& produtos = uow[arq::cavoro6()];
    Db& movimentos = uow[arq::cavoro17()];
    Gravado g;
    if (!doc.cd.isEmpty()) doc.carimbo.confere(movimentos, doc.cd);
    g.cd = doc.cd.isEmpty() ? movimentos.nextCode(kTabela, QStringLiteral("cd")) : doc.cd;

    // Each line's product: on an entry the product of the same name ("" : one to create).
    std::vector<QString> codigos(doc.linhas.size());
    bool criaProduto = false;
    for (size_t i = 0; i < doc.linhas.size(); ++i) {
        codigos[i] = entrada ? codigoPorNome(produtos, doc.linhas[i].descricao) : doc.linhas[i].codigo;
        criaProduto = criaProduto || (entrada && codigos[i].isEmpty());
    }
    const auto linhaGravada = [&](size_t i) {
        const Linha& l = doc.linhas[i];
        return Params{g.cd, doc.fornecedor, doc.documento, entrada ? kEntrada : kSaida, totais[0], totais[1], totais[2],
                      totais[3], totais[4], l.qtda, codigos[i], l.descricao, unitarios[i]};
    };
    static const QString kColunas = QStringLiteral("cd, fornecedor, documento, operacao, vv1, vv2, vv3, vv4, vv5, qtda, codigo, descricao, valor");
    if (!doc.cd.isEmpty() && !criaProduto) {
        // Saved again as it is stored: nothing is written, the day of its last change stays.
        const std::vector<Row> atuais =
            movimentos.query(QStringLiteral("SELECT ") + kColunas + QStringLiteral(" FROM cada WHERE cd = ? ORDER BY rowid"), {g.cd});
        bool igual = atuais.size() == doc.linhas.size();
        for (size_t i = 0; igual && i < atuais.size(); ++i) {
            const Params esperado = linhaGravada(i);
            for (int c = 0; igual && c < atuais[i].size(); ++c)
                igual = atuais[i].value(c).isNull() ? esperado[size_t(c)].toString().isEmpty()
                                                    : atuais[i].value(c).toString() == esperado[size_t(c)].toString();
        }
        if (igual) {
            g.carimbo = doc.carimbo;
            g.totais = totais;
            return g;
        }
    }
    movimentos.exec(QStringLiteral("DELETE FROM cada WHERE cd = ?"), {g.cd});
    std::vector<Fields> linhasMov;
    for (size_t i = 0; i < doc.linhas.size(); ++i) {
        const Linha& l = doc.linhas[i];
        if (entrada) {
            // The product of the same name, or a new one under the product editor's name rule (so
            // editing it never loses a quote that the next delivery would look for); a later line
            // of the same name finds it.
            if (codigos[i].isEmpty()) codigos[i] = codigoPorNome(produtos, l.descricao);
            if (codigos[i].isEmpty()) {
                codigos[i] = produtos.nextCode(kTabela, QStringLiteral("CD"));
                produtos.insert(kTabela, {{"CD", codigos[i]},
                                          {"A1", l.codigo},
                                          {"A2", l.barras},
                                          {"A3", regraNomeProduto(l.descricao)},
                                          {"A4", ""}, {"A5", ""}, {"A6", ""}, {"A7", ""}, {"A8", ""},
                                          {"A9", "Ativo"},
                                          {"A10", custoDe(l)},
                                          {"A11", margem},
                                          {"A12", precos[i]},
                                          {"A13", precos[i]},
                                          {"A14", l.ncm},
                                          {"A15", QStringLiteral("Cadastro automatico pela entrada nr: ") + doc.documento +
                                                      QStringLiteral("  -   ") + doc.fornecedor},
                                          {"A16", "1"},
                                          {"f1", ""},
                                          {"data", dia},
                                          {"estoque", "0"},
                                          {"Check1", "0"},
                                          {"Check2", "0"}});
                g.produtosCriados << codigos[i];
            }
        }
        linhasMov.push_back({{"CD", g.cd},
                             {"fornecedor", doc.fornecedor},
                             {"documento", doc.documento},
                             {"operacao", entrada ? kEntrada : kSaida},
                             {"data", dia},
                             {"vv1", totais[0]},
                             {"vv2", totais[1]},
                             {"vv3", totais[2]},
                             {"vv4", totais[3]},
                             {"vv5", totais[4]},
                             {"qtda", l.qtda},
                             {"codigo", codigos[i]},
                             {"descricao", l.descricao},
                             {"valor", unitarios[i]}});
    }
    // Written together, the statement prepared once: the triggers of the file's kept count and
    // sums are compiled with it.
    movimentos.insertMany(kTabela, linhasMov);
    g.carimbo = Carimbo::le(movimentos, kTabela, QStringLiteral("cd"), g.cd);
    g.totais = totais;
    uow.commit();
    return g;
}

void apaga(const Carimbo& listado) {
    Db db = Db::open(arq::cavoro17());
    Transaction tx(db);
    listado.confere(db, listado.chave());
    if (db.exec(QStringLiteral("DELETE FROM cada WHERE cd = ?"), {listado.chave()}) == 0) throw RegistroMudou(true);
    tx.commit();
    anunciaApagado(listado);
}

std::vector<Carimbo> carimbos(const QStringList& codigos) {
    return Carimbo::le(Db::open(arq::cavoro17()), kTabela, QStringLiteral("cd"), codigos);
}

Listado listadoDe(const Row& r) {
    return {r.text(QStringLiteral("data")).left(10), r.text(QStringLiteral("operacao")), r.text(QStringLiteral("fornecedor")),
            r.text(QStringLiteral("documento")), r.text(QStringLiteral("cd"))};
}

// A document's rows all carry its date: one group per date and code is one line per document,
// read in the order of the index on both.
LeitorPaginado leitorDeTodos() {
    LeitorPaginado l(arq::cavoro17(), QStringLiteral("data, operacao, fornecedor, documento, cd"), {QStringLiteral("data"), QStringLiteral("cd")});
    l.porGrupo();
    return l;
}

LeitorPaginado leitorDoPeriodo(const QDate& de, const QDate& ate) {
    // A day kept with a time of day still counts: the end is the start of the day after.
    LeitorPaginado l = leitorDeTodos();
    l.filtra(QStringLiteral("data >= ? AND data < ?"), {de, ate.addDays(1)});
    return l;
}

LeitorPaginado leitorDoFornecedor(const QString& parte) {
    LeitorPaginado l = leitorDeTodos();
    // On the name key: a supplier stored with or without its quotes is found by either spelling.
    l.filtra(QStringLiteral("parece(fornecedor_n, ?)"), {contem(QString(parte).remove(u'\'').remove(u'"'))});
    return l;
}

LeitorPaginado leitorDoProduto(const QString& parte) {
    // Only the rows whose code matches form the groups, and each carries its document's header:
    // one line per document holding such a line.
    LeitorPaginado l = leitorDeTodos();
    l.filtra(QStringLiteral("parece(codigo, ?)"), {contem(parte)});
    return l;
}

namespace {

bool jaLancadoEm(const Db& livro, const Db& contas, const QString& fornecedor, const QString& documento) {
    // The supplier under the name rule on both sides: posted under either spelling, it is found.
    const QVariant debito = livro.scalar(
        QStringLiteral("SELECT 1 FROM cada WHERE tp = 'DÉBITO' AND DOCUMENTO = ? AND chavenome(DESCRITIVO) = chavenome(?) LIMIT 1"),
        {documento, fornecedor});
    if (debito.isValid()) return true;
    return contas.scalar(QStringLiteral("SELECT 1 FROM cada WHERE A3 = ? AND chavenome(A5) = chavenome(?) LIMIT 1"),
                         {documento, fornecedor})
        .isValid();
}

}  // namespace

bool jaLancado(const QString& fornecedor, const QString& documento) {
    return jaLancadoEm(Db::open(arq::cavoro18()), Db::open(arq::cavoro8()), fornecedor, documento);
}

std::optional<int> lancaPagamento(const QString& fornecedor, const QString& documento,
                                  const std::vector<LinhaPagamento>& linhas, bool deNovo, const Carimbo* carregado) {
    // Every line is posted, or none: the cash book and the payables commit together, and only for
    // the document as the editor has it.
    std::vector<const FileLayout*> arquivos{&arq::cavoro18(), &arq::cavoro8()};
    if (carregado) arquivos.push_back(&arq::cavoro17());
    UnidadeDeTrabalho uow(arquivos);
    if (carregado) carregado->confere(uow[arq::cavoro17()], carregado->chave());
    Db& livro = uow[arq::cavoro18()];
    Db& contas = uow[arq::cavoro8()];
    // Under the unit's write locks: no other copy can post this document between the look-up and
    // the commit. Found: nothing is written and the caller asks before posting again.
    if (!deNovo && !linhas.empty() && jaLancadoEm(livro, contas, fornecedor, documento)) return std::nullopt;
    int n = 0;
    for (const LinhaPagamento& l : linhas) {
        if (l.destino == kCaixa) {
            caixa::lancacaixa(livro, caixa::lancamentoEstoque(fornecedor, documento, l.valor));
            ++n;
        } else if (l.destino == kContasAPagar) {
            contas.insert(kTabela, {{"cd", caixa::proximaConta(contas, livro, caixa::kOrigemPagar)},
                                    {"a1", l.data},
                                    {"a2", QStringLiteral("Pagar")},
                                    {"A3", documento},
                                    {"a4", l.valor},
                                    {"A5", fornecedor},
                                    {"A6", ""},
                                    {"A7", ""},
                                    {"A9", "0"},
                                    {"A10", ""},
                                    {"A11", QStringLiteral("Pgto. fornecedor")}});
            ++n;
        }
    }
    uow.commit();
    return n;
}

}  // namespace cavoro::estoque
