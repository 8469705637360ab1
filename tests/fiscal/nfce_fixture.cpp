/*
 * Writes the state the NFC-e tests run on into the program's databases: issuer settings, the A1
 * file, products, tax rates and sales. Sales get in by two routes. gravaVenda inserts finished
 * rows under a document number chosen by the caller, while salvaVenda works through the sale and
 * payment rules and returns the number given by the program's own save. EmissaoNfce puts the
 * settings and the fake authority together in one folder, and its destructor takes the authority
 * down before it resets the SEFAZ connection.
 */
#include "fiscal/nfce_fixture.h"

#include "catalogue/arquivos.h"
#include "common/db.h"
#include "fiscal/arquivos.h"
#include "fiscal/nfe_teste.h"
#include "fiscal/sefaz.h"
#include "cash/formas_regras.h"
#include "sales/arquivos.h"
#include "sales/venda_fecha_regras.h"
#include "sales/venda_grava.h"
#include "sales/venda_regras.h"
#include "settings/configuracoes.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace cavoro::test {

void preparaEmitente(const QString& pastaPrograma, const QString& ambiente) {
    gravaA1(pastaPrograma);
    gravaNfce({{QStringLiteral("nome"), QStringLiteral("Padaria São João Ltda")},
               {QStringLiteral("fanta"), QStringLiteral("Padaria São João")},
               {QStringLiteral("end"), QStringLiteral("Rua das Flores")},
               {QStringLiteral("numero"), QStringLiteral("100")},
               {QStringLiteral("bairro"), QStringLiteral("Centro")},
               {QStringLiteral("cidade"), QStringLiteral("São Paulo")},
               {QStringLiteral("uf"), QStringLiteral("SP")},
               {QStringLiteral("cep"), QStringLiteral("01001-000")},
               {QStringLiteral("fone"), QStringLiteral("(11) 3333-4444")},
               {QStringLiteral("cnpj"), QStringLiteral("11.222.333/0001-81")},
               {QStringLiteral("ie"), QStringLiteral("111.222.333.444")},
               {QStringLiteral("amb"), ambiente},
               {QStringLiteral("tc"), QStringLiteral("A1")},
               {QStringLiteral("nc"), QStringLiteral("empresa-legado.pfx")},
               {QStringLiteral("sid"), kSenhaA1},
               {QStringLiteral("cod1"), QStringLiteral("3550308")},
               {QStringLiteral("cod2"), QStringLiteral("35")},
               {QStringLiteral("nrcsc"), kCsc},
               {QStringLiteral("tk"), QString()},
               {QStringLiteral("seri"), QStringLiteral("1")},
               {QStringLiteral("CboUTC"), QStringLiteral("-03:00 (Brasília)")},
               {QStringLiteral("rtcnpj"), QString()},
               {QStringLiteral("rtcontato"), QString()},
               {QStringLiteral("rtemail"), QString()},
               {QStringLiteral("rtfone"), QString()}});
    // Takes the defaults of gravaProduto: CFOP 5102, CST 060, unit UN. Its NCM is the one that
    // gets a row in the rate table below.
    gravaProduto(QStringLiteral("000001"), QStringLiteral("19052090"));
    // The null CFOP and CST are stored as given, which lets a test see the CFOP fall back to 5102.
    // This NCM has no rate row, so the approximate tax of the product is 0.
    gravaProduto(QStringLiteral("000002"), QStringLiteral("22021000"), QString(), QString(), QStringLiteral("LT"));
    gravaProduto(QStringLiteral("000003"), QStringLiteral("04012010"), QStringLiteral("5.405"), QStringLiteral("000"),
                 QStringLiteral("KG"));
    Db ibtp = Db::open(arq::ibtp());
    // Rates already in the table are dropped, so exactly one NCM has a rate afterwards.
    ibtp.exec(QStringLiteral("DELETE FROM ibtp"));
    // The rates use a dot because a comma in this table is read as a thousands separator. They add
    // up to 17.70 percent, so a line of 10,00 carries 1,77 of tax.
    ibtp.insert(QStringLiteral("ibtp"), {{QStringLiteral("Codigo"), QStringLiteral("19052090")},
                                         {QStringLiteral("a1"), QStringLiteral("4.20")},
                                         {QStringLiteral("a2"), QStringLiteral("13.50")}});
}

void gravaProduto(const QString& cd, const QString& ncm, const QString& cfop, const QString& cst, const QString& unidade) {
    Db db = Db::open(arq::cavoro6());
    // Deleting first makes a second call with the same code replace the product. A test can
    // therefore call this after preparaEmitente to change one fiscal code.
    db.exec(QStringLiteral("DELETE FROM cada WHERE CD = ?"), {cd});
    db.insert(QStringLiteral("cada"), {{QStringLiteral("CD"), cd},
                                       {QStringLiteral("A3"), QStringLiteral("Produto ") + cd},
                                       {QStringLiteral("A4"), unidade},
                                       {QStringLiteral("A14"), ncm},
                                       {QStringLiteral("A2"), QStringLiteral("789") + cd},
                                       {QStringLiteral("x1"), cfop},
                                       {QStringLiteral("x2"), QStringLiteral("102")},
                                       {QStringLiteral("A31"), cst}});
}

void gravaVenda(const QString& doc, const QDate& data, const QString& cliente, const std::vector<LinhaVenda>& linhas) {
    Money total;
    // Summed in a pass of its own because each row written below repeats the total of the whole
    // sale.
    for (const auto& l : linhas) total += Money::fromText(l.total);
    Db vendas = Db::open(arq::cavoro13());
    Transaction t(vendas);
    int item = 0;
    for (const auto& l : linhas) {
        // The line texts go in exactly as the caller wrote them, so 1234,5 stays unformatted; only
        // totalorca is formatted. Items count from 1 in the order of the vector.
        vendas.insert(QStringLiteral("cada"), {{QStringLiteral("doc"), doc},
                                               {QStringLiteral("data"), data},
                                               {QStringLiteral("cliente"), cliente},
                                               {QStringLiteral("forma"), QStringLiteral("Dinheiro")},
                                               {QStringLiteral("vende"), QStringLiteral("MARIA")},
                                               {QStringLiteral("totalorca"), total.format(u"###,##0.00")},
                                               {QStringLiteral("dd1"), QString()},
                                               {QStringLiteral("item"), QString::number(++item)},
                                               {QStringLiteral("codigo"), l.codigo},
                                               {QStringLiteral("produto"), l.produto},
                                               {QStringLiteral("quantidade"), l.quantidade},
                                               {QStringLiteral("unitario"), l.unitario},
                                               {QStringLiteral("total"), l.total}});
    }
    t.commit();
    Db pg = Db::open(arq::cavoro24());
    // One cash payment covers the full sum, services included.
    pg.insert(QStringLiteral("cada"), {{QStringLiteral("nrvenda"), doc},
                                       {QStringLiteral("data"), data},
                                       {QStringLiteral("forma"), QStringLiteral("Dinheiro")},
                                       {QStringLiteral("valor"), total.format(u"###,##0.00")}});
}

QString salvaVenda(const std::vector<ItemVendido>& itens, const std::vector<PagamentoVendido>& pagamentos,
                   const QString& desconto, const QString& cliente) {
    Venda v;
    v.cli = cliente;
    for (const ItemVendido& i : itens) {
        v.adicionaLinha(i.codigo, i.nome, i.codigo, i.quantidade, Money::fromText(i.preco));
        // The line just added is edited again by its number, read from v.item after the add, so
        // quantity and price also pass through the editing rules as typed text.
        v.alteraLinha(QString::number(v.item), i.quantidade, i.preco);
    }
    // Built after the last line because it takes v.vlr, which has to be the complete total by
    // then.
    Fechamento f = Fechamento::novo(v.vlr, formas::nomesDasFormas());
    f.a7 = QStringLiteral("MARIA");
    // "10%" goes to descontoPercentual as "10", "5,00" goes to descontoValor unchanged, and an
    // empty text applies no discount. Both rules answer with an empty text on success. The
    // discount comes before the payments, which are then entered against the reduced amount.
    if (desconto.endsWith(u'%')) {
        EXPECT_EQ(descontoPercentual(f, desconto.chopped(1)), QString());
    } else if (!desconto.isEmpty()) {
        EXPECT_EQ(descontoValor(f, desconto), QString());
    }
    for (const PagamentoVendido& p : pagamentos) {
        f.A1 = p.forma;
        // A local copy, so the caller's text stays as typed whatever lancaValor does with a2.
        QString a2 = p.valor;
        EXPECT_TRUE(lancaValor(f, a2, v.cli, true).lancado) << p.forma.toStdString();
    }
    // Qualified to name the program's save, not the gravaVenda of this namespace. A failed
    // expectation above does not stop the function, so the save still runs after one.
    return cavoro::gravaVenda(v, f).numero;
}

// Writes to motivo only when it returns false, and does so without a null check, so the caller
// must pass a valid pointer.
bool EmissaoNfce::prepara(QString* motivo) {
    if (pastaShared().isEmpty()) {
        *motivo = QStringLiteral("the shared folder of outside files (../shared) is not present");
        return false;
    }
    preparaEmitente(amb.pasta());
    autoridade = iniciaAutoridade(amb.pasta(), &ca);
    return true;
}

EmissaoNfce::~EmissaoNfce() {
    // Reset by hand because members are destroyed only after this body, which would be after the
    // connection is replaced. When prepara returned false the pointer is null and the reset does
    // nothing.
    autoridade.reset();
    nfe::defineConexaoSefaz({});
}

}  // namespace cavoro::test
