#include "cash/caixa_regras.h"

#include "cash/arquivos.h"
#include "common/cadastro.h"
#include "common/clock.h"

namespace cavoro::caixa {
namespace {

const QString kTabela = QStringLiteral("cada");

void confereTipo(const QString& tp) {
    if (tp != kCredito && tp != kDebito)
        throw DbError(QStringLiteral("Lançamento de caixa com operação inválida: \"%1\".").arg(tp));
}

Fields campos(const Lancamento& l) {
    return {{QStringLiteral("TP"), l.tp},
            {QStringLiteral("DESCRITIVO"), l.descritivo},
            {QStringLiteral("DOCUMENTO"), l.documento},
            {QStringLiteral("FORMA"), l.forma},
            {QStringLiteral("VALOR"), l.valor},
            {QStringLiteral("DATA"), hoje()}};
}

// The postings a document made: its number, its description and the origin they were marked with;
// with `desde`, only those dated that day or later.
qint64 removeLancamentos(Db& livro, const QString& numero, const QString& descritivo, const QString& origem,
                         const QDate& desde = {}) {
    Transaction escrita(livro);
    const QString cd = QStringLiteral("cd");
    const qint64 n = desde.isValid()
        ? livro.apagaAnunciando(kTabela, cd, QStringLiteral("DOCUMENTO = ? AND DESCRITIVO = ? AND origem = ? AND data >= ?"),
                                {numero, descritivo, origem, desde})
        : livro.apagaAnunciando(kTabela, cd, QStringLiteral("DOCUMENTO = ? AND DESCRITIVO = ? AND origem = ?"),
                                {numero, descritivo, origem});
    escrita.commit();
    return n;
}

}  // namespace

QString descritivoVenda(const QString& numero) { return QStringLiteral("Venda - ") + numero; }
QString descritivoServico(const QString& numeroOS) { return QStringLiteral("Serviço - ") + numeroOS; }

Lancamento lancamentoVenda(const QString& numero, const QString& forma, const QString& valor) {
    return {kCredito, descritivoVenda(numero), numero, forma, valor, kOrigemVenda};
}

Lancamento lancamentoServico(const QString& numeroOS, const QString& forma, const QString& valor) {
    return {kCredito, descritivoServico(numeroOS), numeroOS, forma, valor, kOrigemServico};
}

Lancamento lancamentoAbertura(const QTime& hora, const QString& valor) {
    return {kCredito, QStringLiteral("Abertura CX ") + hora.toString(QStringLiteral("HH:mm:ss")), {}, {}, valor};
}

Lancamento lancamentoFechamento(const QTime& hora, const QString& valor) {
    return {kDebito, QStringLiteral("Fecha CX ") + hora.toString(QStringLiteral("HH:mm:ss")), {}, {}, valor};
}

Lancamento lancamentoQuitacao(const QString& descritivo, const QString& documento, const QString& boleto,
                              const QString& valor) {
    return {kCredito, descritivo, documento, boleto, valor};
}

Lancamento lancamentoPagamento(const QString& descritivo, const QString& documento, const QString& boleto,
                               const QString& valor) {
    return {kDebito, descritivo, documento, boleto, valor};
}

Lancamento lancamentoEstoque(const QString& fornecedor, const QString& documento, const QString& valor) {
    return {kDebito, fornecedor, documento, {}, valor};
}

QString lancacaixa(Db& livro, const Lancamento& l) {
    confereTipo(l.tp);
    Transaction escrita(livro);
    // Inside the write lock: no other copy of the program can take this code before the insert.
    const QString codigo = livro.nextCode(kTabela, QStringLiteral("cd"));
    Fields f = campos(l);
    f.insert(f.begin(), {QStringLiteral("CD"), codigo});
    f.push_back({QStringLiteral("origem"), l.origem.isEmpty() ? QVariant() : QVariant(l.origem)});
    if (!l.conta.isEmpty()) f.push_back({QStringLiteral("conta"), l.conta});
    if (l.contaLinha > 0) f.push_back({QStringLiteral("contalinha"), l.contaLinha});
    livro.insert(kTabela, f);
    escrita.commit();
    return codigo;
}

QString lancacaixa(const Lancamento& l) {
    Db livro = Db::open(arq::cavoro18());
    return lancacaixa(livro, l);
}

void regravaLancamento(Db& livro, const QString& codigo, const Lancamento& l, qint64 linha) {
    confereTipo(l.tp);
    Transaction escrita(livro);
    Fields mantida = campos(l);
    std::erase_if(mantida, [](const auto& c) { return c.first == QStringLiteral("DATA"); });
    // The entry is its row (the first of the code when none is given): an old book may hold the
    // code on another row, an entry of its own that stays as it is.
    const QVariant r = linha > 0 ? QVariant(linha)
                                 : livro.scalar(QStringLiteral("SELECT rowid FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1"), {codigo});
    // Only what differs from the stored row: a value left alike keeps its stored form and Null.
    mantida = camposMudados(livro, codigo, mantida, r.isNull() ? 0 : r.toLongLong());
    if (mantida.empty()) {
        escrita.commit();
        return;
    }
    const qint64 n = r.isNull() ? 0 : livro.update(kTabela, mantida, QStringLiteral("rowid = ? AND cd = ?"), {r, codigo});
    if (n == 0) {
        Fields f = campos(l);
        f.insert(f.begin(), {QStringLiteral("CD"), codigo});
        livro.insert(kTabela, f);
    }
    escrita.commit();
}

QString proximaConta(Db& contas, Db& livro, const QString& origem) {
    return proximoNumero({{&contas, kTabela, QStringLiteral("cd")},
                          {&livro, kTabela, QStringLiteral("conta"), QStringLiteral("origem = ?"), {origem}}});
}

qint64 removeLancamentosVenda(Db& livro, const QString& numero) {
    return removeLancamentos(livro, numero, descritivoVenda(numero), kOrigemVenda);
}

qint64 removeLancamentosServico(Db& livro, const QString& numeroOS, const QDate& desde) {
    return removeLancamentos(livro, numeroOS, descritivoServico(numeroOS), kOrigemServico, desde);
}

Money saldoCaixa(Db& livro) {
    // The credits and debits the file keeps per kind of entry, compared as the kind column compares.
    const auto total = [&](const QString& tp) {
        return livro.somaMantida(QStringLiteral("cada"), QStringLiteral("porTipo"), QStringLiteral("chave = ? COLLATE NOCASE"), {tp}).soma;
    };
    // Each total is taken as it is shown ("###,##0.00") before subtracting, as the finance menu
    // always computed its balance.
    const auto comoMostrado = [](const Money& m) { return Money::fromText(m.format(u"###,##0.00")); };
    return comoMostrado(total(kCredito)) - comoMostrado(total(kDebito));
}

Money saldoCaixa() {
    Db livro = Db::open(arq::cavoro18());
    return saldoCaixa(livro);
}

MovimentoDia movimentoDoDia(const Db& livro, const QDate& dia) {
    const QString sql = QStringLiteral("SELECT somavalor(valor) FROM cada WHERE data >= ? AND data < ? AND tp = ?");
    const QVariant de = dia, ate = dia.addDays(1);
    return {livro.money(sql, {de, ate, kCredito}), livro.money(sql, {de, ate, kDebito})};
}

}  // namespace cavoro::caixa
