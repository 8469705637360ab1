/*
 * Exchanges products, customers, orders and users between the local databases and the app's remote
 * one. The lista functions for products and customers read local rows that the envia functions
 * then send, and substitui swaps them for the account's old rows in one transaction. Orders go the
 * other way: listaPedidos reads them, and paraEditor adds their items and builds an order for the
 * editor. IDAGE marks the account's rows in the remote tables. The text kOrigem plus nros ties a
 * local order to the app's order: paraEditor writes it and pedidosGerados searches for it.
 */
#include "store/app_regras.h"

#include "catalogue/arquivos.h"
#include "catalogue/estoque.h"
#include "common/db.h"
#include "orders/arquivos.h"
#include "registers/arquivos.h"
#include "store/loja_regras.h"

#include <optional>

namespace cavoro::app {

using remoto::Conexao;

namespace {

// Runs `f` inside one remote transaction: all of it or nothing.
template <class F>
void numaTransacao(Conexao& c, F&& f) {
    // Outside the try on purpose: if the transaction cannot begin, there is nothing to undo.
    c.iniciaTransacao();
    try {
        f();
        c.confirma();
    } catch (...) {
        // Also reached when confirma itself throws. The rethrow keeps the original exception type,
        // which substitui relies on to catch ErroRemoto.
        c.desfaz();
        throw;
    }
}

QString corta(const QString& s) { return s.left(kTamanhoTexto); }

// An empty price stays empty instead of being formatted as an amount.
QString dinheiro(const QString& texto) { return texto.isEmpty() ? QString() : Money::fromText(texto).format(); }

}  // namespace

std::vector<Usuario> listaUsuarios(Conexao& c, const QString& idage) {
    std::vector<Usuario> us;
    for (const auto& l : c.consulta(QStringLiteral("SELECT id, C3 FROM colaborador WHERE IDAGE = ?"), {idage}))
        us.push_back({l.texto(QStringLiteral("c3")), l.texto(QStringLiteral("ID"))});
    return us;
}

// A single write runs in a transaction of its own: one the server takes only with warnings is
// undone, so "not saved" is what the app holds and saving again makes no second user.
void adicionaUsuario(Conexao& c, const QString& idage, const QString& nome, const QString& senha) {
    // The name fills both c3 and c1; listaUsuarios reads it back from c3.
    c.escreveInteiro([&] {
        c.executa(QStringLiteral("INSERT INTO colaborador SET IDAGE = ?, c3 = ?, c4 = ?, c1 = ?"), {idage, nome, senha, nome});
    });
}

// Both the account and the id must match, so an id of another account deletes nothing. The result
// of executa leaves the lambda through n.
quint64 apagaUsuario(Conexao& c, const QString& idage, const QString& id) {
    quint64 n = 0;
    c.escreveInteiro([&] { n = c.executa(QStringLiteral("DELETE FROM colaborador WHERE IDAGE = ? AND id = ?"), {idage, id}); });
    return n;
}

// Works in two passes: the rows are read first and their codes collected, then the stock terms of
// all those codes are fetched in one call and the stock texts filled in.
std::vector<Produto> listaProdutos() {
    std::vector<Produto> ps;
    QStringList codigos;
    Db db = Db::open(arq::cavoro6());
    for (const Row& r : db.query(QStringLiteral("SELECT cd, A3, A7, A12, A13 FROM cada ORDER BY A3_k"))) {
        if (r.text(QStringLiteral("A7")) != u"Sim") continue;  // exactly "Sim"
        ps.push_back({r.text(QStringLiteral("cd")), r.text(QStringLiteral("A3")), {},
                      dinheiro(r.text(QStringLiteral("A12"))), dinheiro(r.text(QStringLiteral("A13")))});
        codigos << ps.back().codigo;
    }
    const auto termos = termosEstoqueDe(codigos, FormaEstoque::Completa);
    // Uses the same FormaEstoque as the call that fetched the terms; change both together.
    for (Produto& p : ps) p.estoque = textoQuantidade(termos.value(p.codigo).atual(FormaEstoque::Completa));
    return ps;
}

std::vector<Cliente> listaClientes() {
    std::vector<Cliente> cs;
    Db db = Db::open(arq::cavoro2());
    for (const Row& r : db.query(QStringLiteral("SELECT cd, A1, A3, A6, A13, A14 FROM cada ORDER BY cd DESC"))) {
        const QString cd = r.text(QStringLiteral("cd"));
        bool ok = false;
        const qlonglong n = cd.toLongLong(&ok);
        // A numeric code is padded to five digits: "42" becomes "00042", while "123456" stays as
        // it is. A code that is no number is kept unchanged.
        const QString codigo = ok ? QString::number(n).rightJustified(5, u'0') : cd;
        const QString cnpj = r.text(QStringLiteral("A13"));
        // The customer's document is A13 when it is filled, otherwise A14.
        cs.push_back({r.text(QStringLiteral("A1")), r.text(QStringLiteral("A3")), r.text(QStringLiteral("A6")), codigo,
                      cnpj.isEmpty() ? r.text(QStringLiteral("A14")) : cnpj});
    }
    return cs;
}

namespace {

// Replaces the account's rows of `tabela` by `linhas` in one transaction; a row's failure names it.
template <class T, class Nome, class Valores>
void substitui(Conexao& c, const QString& tabela, const QString& insert, const QString& idage, const std::vector<T>& linhas,
               Nome nome, Valores valores) {
    // Tells whether a rollback really restores the old rows. It ends up in ErroEnvio, where it
    // decides which text mensagemEnvioFalhou gives.
    bool transacional = true;
    remoto::Colunas colunas;
    // One upload at a time per app database: another copy's upload meanwhile would leave the
    // account's rows twice. OutraCopiaAtualizando passes on, nothing sent.
    std::optional<remoto::VezDeAtualizar> vez;
    try {
        // Constructed inside the try so that a remote failure becomes ErroEnvio, but declared
        // outside it so that the turn is held until this function returns, after the commit or the
        // rollback.
        vez.emplace(c);
        transacional = c.transacionais({tabela});
        // The column forms are read before the DELETE, so a failure here leaves the account's rows
        // untouched.
        colunas = remoto::Colunas::de(c, tabela);
    } catch (const remoto::ErroRemoto& e) {
        throw ErroEnvio(e, {}, true);  // nothing was sent yet
    }
    // Name of the row being sent, for the error report. It is empty during the DELETE and again
    // during the commit, so a failure there blames no row.
    QString linha;
    try {
        numaTransacao(c, [&] {
            // A placeholder cannot stand for a table name, so it is joined into the text; the
            // callers here pass fixed literals.
            c.executa(QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE IDAGE = ?"), {idage});
            for (const T& t : linhas) {
                linha = nome(t);
                c.executa(insert, valores(t, colunas));
            }
            linha.clear();
        });
    } catch (const remoto::ErroRemoto& e) {
        // By now numaTransacao has already called desfaz; on a table without transactions the
        // deleted rows are not back.
        throw ErroEnvio(e, linha, transacional);
    }
}

}  // namespace

// The text in oque opens the sentence and has to agree with "atualizados", as "Os produtos" does.
QString mensagemEnvioFalhou(const QString& oque, const ErroEnvio& e) {
    if (e.listaAnteriorMantida)
        return oque + QStringLiteral(" do aplicativo não foram atualizados; o aplicativo mantém a lista anterior.");
    return oque + QStringLiteral(" do aplicativo não foram atualizados por completo: as tabelas do aplicativo não "
                                 "guardam transações, e a lista do aplicativo pode ter ficado incompleta. Corrija e "
                                 "atualize outra vez.");
}

void enviaProdutos(Conexao& c, const QString& idage, const std::vector<Produto>& ps) {
    // Without this stop an empty list would run the DELETE with no INSERT after it and leave the
    // account with no products.
    if (ps.empty()) throw ListaVazia();
    // Values are bound by position, so the Parametros below must keep the order of these seven
    // placeholders. The code is sent twice, for ID_NR_RECIBO and nros.
    substitui(c, QStringLiteral("produto"),
              QStringLiteral("INSERT INTO produto SET IDAGE = ?, ID_NR_RECIBO = ?, nros = ?, A1 = ?, v2 = ?, esto = ?, T2 = ?"),
              idage, ps,
              [](const Produto& p) {
                  return QStringLiteral("Produto ") + p.codigo + QStringLiteral(" \"") + remoto::nomeCurto(p.produto) + u'"';
              },
              [&](const Produto& p, const remoto::Colunas& k) {
                  // The prices and the stock in their columns' forms: a number column takes the
                  // number with a point and its own decimals, a text column the grid's text.
                  return remoto::Parametros{idage, p.codigo, p.codigo, p.produto,
                                            k.valor(QStringLiteral("v2"), loja::formaPonto(p.valor1), loja::numeroDaTela(p.valor1)),
                                            k.valor(QStringLiteral("esto"), p.estoque, loja::numeroDaTela(p.estoque)),
                                            k.valor(QStringLiteral("T2"), loja::formaPonto(p.valor2), loja::numeroDaTela(p.valor2))};
              });
}

void enviaClientes(Conexao& c, const QString& idage, const std::vector<Cliente>& cs) {
    // As with the products, an empty list would only delete the account's rows.
    if (cs.empty()) throw ListaVazia();
    substitui(c, QStringLiteral("contato"),
              QStringLiteral("INSERT INTO contato SET IDAGE = ?, A1X = ?, A8 = ?, A2 = ?, nros = ?, ID_NR_RECIBO = ?, cpf = ?"),
              idage, cs,
              [](const Cliente& k) {
                  return QStringLiteral("Cliente ") + k.codigo + QStringLiteral(" \"") + remoto::nomeCurto(k.nome) + u'"';
              },
              [&](const Cliente& k, const remoto::Colunas&) {
                  // Same order as the placeholders of the INSERT. The values go as plain texts, so
                  // the column forms are not used.
                  return remoto::Parametros{idage, k.nome, k.telefone, k.endereco, k.codigo, k.codigo, k.documento};
              });
}

QStringList Pedido::colunas() const {
    return {nros, telefone, usuario, valor, nome, data, obs, pagamento, documento, endereco, numero, cidade, email};
}

std::vector<Pedido> listaPedidos(Conexao& c, const QString& idage, const QDate& inicio, const QDate& fim) {
    // A date column is compared as it is (an index on it serves); a text column ("dd/mm/yyyy",
    // or ISO) is read as a date first. A `data` that is no date is listed, as before.
    const auto tipo = c.primeira(QStringLiteral(
        "SELECT DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
        "AND COLUMN_NAME = ?"), {QStringLiteral("venda"), QStringLiteral("data")});
    // When the schema query finds no such column the type is empty, and `data` is then treated as
    // text.
    const QString t = tipo ? tipo->texto(QStringLiteral("DATA_TYPE")).toLower() : QString();
    const bool colunaData = t == u"date" || t == u"datetime" || t == u"timestamp";
    // An SQL expression used in the selected columns, the bounds and the NULL test. STR_TO_DATE
    // gives NULL when the text does not fit, so '2024-03-05' fails the first format and is read by
    // the second.
    const QString dia = colunaData ? QStringLiteral("data")
                                   : QStringLiteral("COALESCE(STR_TO_DATE(data, '%d/%m/%Y'), STR_TO_DATE(data, '%Y-%m-%d'))");
    QString sql = QStringLiteral("SELECT v.*, ") + dia + QStringLiteral(" AS data_lida FROM venda v WHERE IDAGE = ?");
    // Parameters are appended in the order their question marks appear: the account, then the
    // start, then the end.
    remoto::Parametros ps{idage};
    QStringList periodo;
    if (inicio.isValid()) {
        periodo << dia + QStringLiteral(" >= ?");
        ps << inicio.toString(Qt::ISODate);
    }
    if (fim.isValid()) {
        // Whole days: an order at 18:00 on the last day is in the period.
        periodo << dia + QStringLiteral(" < ?");
        // The bound is the following day, excluded: a last day of 2024-03-31 sends 2024-04-01.
        ps << fim.addDays(1).toString(Qt::ISODate);
    }
    // With both dates on a date column this adds "AND (data IS NULL OR (data >= ? AND data < ?))".
    // With neither date valid nothing is added and the account's orders of any date are listed.
    // The expression is repeated because WHERE cannot use the alias data_lida.
    if (!periodo.isEmpty())
        sql += QStringLiteral(" AND (") + dia + QStringLiteral(" IS NULL OR (") + periodo.join(QStringLiteral(" AND ")) +
               QStringLiteral("))");
    sql += QStringLiteral(" ORDER BY nros DESC");

    std::vector<Pedido> pedidos;
    for (const auto& l : c.consulta(sql, ps)) {
        const QDateTime quando = l.dataHora(QStringLiteral("data_lida"));
        Pedido p;
        p.nros = l.texto(QStringLiteral("nros"));
        p.telefone = l.texto(QStringLiteral("telefone"));
        p.usuario = l.texto(QStringLiteral("usuario"));
        const auto t4 = l.numero(QStringLiteral("T4"));
        // A value that does not read as a number is shown as stored, not dropped; the date below
        // is treated the same way.
        p.valor = t4 ? t4->format() : l.texto(QStringLiteral("T4"));
        p.nome = l.texto(QStringLiteral("nome"));
        p.data = quando.isValid() ? quando.date().toString(QStringLiteral("dd/MM/yyyy")) : l.texto(QStringLiteral("data"));
        p.obs = l.texto(QStringLiteral("obs2"));
        p.pagamento = l.texto(QStringLiteral("A24"));
        p.documento = l.texto(QStringLiteral("cpf"));
        p.endereco = l.texto(QStringLiteral("endereco"));
        p.numero = l.texto(QStringLiteral("numero"));
        p.cidade = l.texto(QStringLiteral("A5"));
        p.email = l.texto(QStringLiteral("email"));
        pedidos.push_back(p);
    }
    return pedidos;
}

// Builds the editor's order in memory from a listed order and its item rows; nothing is written to
// either database here.
pedidos::Pedido paraEditor(Conexao& c, const QString& idage, const Pedido& a) {
    pedidos::Pedido p;
    p.OO[1] = QStringLiteral("01- Emitido");
    p.OO[2] = corta(a.usuario);
    p.OO[3] = corta(a.nome);
    p.OO[4] = corta(a.email);
    p.OO[5] = corta(a.telefone);
    p.OO[8] = corta(a.endereco);
    p.OO[10] = corta(a.cidade);
    p.OO[11] = corta(a.numero);
    // pedidosGerados searches for exactly this text, cut included. A change to the prefix or the
    // cut must be made in both places, or generated orders are no longer found.
    p.OO[12] = corta(kOrigem + a.nros);
    p.OO[14] = corta(a.documento);
    p.OO[15] = corta(a.pagamento);
    p.OO[17] = a.obs;  // a memo column: kept whole
    for (const auto& l : c.consulta(QStringLiteral("SELECT QTDE, valor, PRODUTO, CODIGO FROM venda_grupo1 "
                                                   "WHERE IDAGE = ? AND nr_pedido = ?"),
                                    {idage, a.nros})) {
        const auto qtde = l.numero(QStringLiteral("QTDE"));
        const auto valor = l.numero(QStringLiteral("valor"));
        // One incomplete item refuses the whole order, so no line is dropped or counted as zero.
        // If both values are missing, the message names the quantity.
        if (!qtde || !valor)
            throw PedidoInvalido(QStringLiteral("O pedido ") + a.nros + QStringLiteral(" do aplicativo tem o item \"") +
                                 l.texto(QStringLiteral("PRODUTO")) + QStringLiteral("\" sem ") +
                                 (!qtde ? QStringLiteral("quantidade") : QStringLiteral("valor")) +
                                 QStringLiteral(": o pedido não foi gerado. Corrija o pedido no aplicativo."));
        const Money q = *qtde;
        const Money v = *valor;
        // The query brings no unit, so "UN" is set for each item. The line total is computed here:
        // 2 at 3,50 gives 7,00.
        p.itens.push_back({textoQuantidade(q), corta(l.texto(QStringLiteral("PRODUTO"))),
                           corta(l.texto(QStringLiteral("CODIGO"))), QStringLiteral("UN"), v.format(), Money::totalLinha(q, v).format()});
    }
    // The totals come from the item lines just built, not from the valor the app stored with the
    // order.
    const QString soma = pedidos::somaItens(p.itens).format();
    p.V2 = p.V4 = soma;
    return p;
}

QStringList pedidosGerados(const QString& nros) {
    QStringList ns;
    Db db = Db::open(arq::cavoro70x());
    // DISTINCT gives each order number once, even if several rows share it. An empty list means no
    // local order carries this reference.
    for (const Row& r : db.query(QStringLiteral("SELECT DISTINCT CD FROM cada WHERE OO12 = ? ORDER BY CD"),
                                 {corta(kOrigem + nros)}))
        ns << r.text(QStringLiteral("CD"));
    return ns;
}

QString numeroPedido(const QString& texto) {
    bool ok = false;
    const qlonglong n = texto.toLongLong(&ok);
    // Only non-negative numbers shorter than four characters are padded: "7" becomes "0007". An
    // empty text, "12a", "-5" and "12345" come back unchanged.
    if (!ok || n < 0 || texto.size() >= 4) return texto;
    return QString::number(n).rightJustified(4, u'0');
}

quint64 apagaPedido(Conexao& c, const QString& idage, const QString& nros) {
    quint64 n = 0;
    numaTransacao(c, [&] {
        // The items and the order go in one transaction, so a failure in the second DELETE also
        // undoes the first where the tables keep transactions. The return value comes from the
        // second one alone, so deleted items are not counted.
        c.executa(QStringLiteral("DELETE FROM venda_grupo1 WHERE IDAGE = ? AND nr_pedido = ?"), {idage, nros});
        n = c.executa(QStringLiteral("DELETE FROM venda WHERE IDAGE = ? AND nros = ?"), {idage, nros});
    });
    return n;
}

}  // namespace cavoro::app
