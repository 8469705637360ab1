// A supplier's NF-e into a new stock entry: the public samples, a note built to the rules' own
// example, fractional quantities, and damaged files refused with a message and nothing changed.
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "stock/nfe_importa.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::estoque;

namespace {

QByteArray amostra(const char* nome) {
    QFile f(test::pastaShared() + "/nfe-samples/" + nome);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A minimal note in the standard's namespace with the given items and totals.
QByteArray nota(const QByteArray& itens, const QByteArray& total, const QByteArray& emitente =
                    "<emit><CNPJ>12345678000195</CNPJ><xNome>Distribuidora Exemplo Ltda</xNome></emit>") {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                      "<NFe><infNFe Id=\"NFe1\"><ide><nNF>4711</nNF></ide>") + emitente + itens +
           "<total><ICMSTot>" + total + "</ICMSTot></total></infNFe></NFe></nfeProc>";
}

// One item; a null quantity or unit value leaves its element out.
QByteArray item(const char* q, const char* v, const QByteArray& nome, const char* ipi = nullptr, int n = 1,
                const QByteArray& codigo = "SUP-1") {
    QByteArray s = "<det nItem=\"" + QByteArray::number(n) + "\"><prod><cProd>" + codigo +
                   "</cProd><cEAN>7890000000017</cEAN><xProd>" + nome + "</xProd><NCM>22021000</NCM>";
    if (q) s += QByteArray("<qCom>") + q + "</qCom>";
    if (v) s += QByteArray("<vUnCom>") + v + "</vUnCom>";
    s += "</prod><imposto>";
    if (ipi) s += QByteArray("<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vIPI>") + ipi + "</vIPI></IPITrib></IPI>";
    return s + "</imposto></det>";
}

// The invariant the editor keeps: total = products + freight + taxes - discount.
void confereTotais(const Documento& d) {
    EXPECT_EQ(d.vv5, totalDocumento(d.vv1, d.vv2, d.vv3, d.vv4));
    Money soma;
    for (const Linha& l : d.linhas) soma += Money::fromText(l.subtotal);
    EXPECT_EQ(d.vv1, soma.format(u"###,##0.00"));
}

// The message a file gets on its way to the editor, "" when it is taken.
QString recusa(const QByteArray& xml) {
    try {
        documentoDaNota(leNota(xml));
    } catch (const Recusa& r) {
        return r.mensagem;
    }
    return {};
}

}  // namespace

TEST(NfeImporta, PublicSamples) {
    CAVORO_PRECISA_SHARED();
    test::Ambiente amb;
    {
        // The authorised note (nfeProc), pretty-printed as stored.
        const Documento d = documentoDaNota(leNota(amostra("nfe55-nfeProc-homologacao-RS-2018.xml")));
        EXPECT_EQ(d.cd, "");
        EXPECT_EQ(d.operacao, "Entrada");
        EXPECT_EQ(d.fornecedor, "UMA RAZAO SOCIAL DE TESTE QUALQUER");
        EXPECT_EQ(d.documento, "26");
        ASSERT_EQ(d.linhas.size(), 1u);
        const Linha& l = d.linhas[0];
        EXPECT_EQ(l.qtda, "10,00");
        EXPECT_EQ(l.codigo, "11007");
        EXPECT_EQ(l.descricao, "UM PRODUTO TESTE QUALQUER");
        EXPECT_EQ(l.valor, "50,00");
        EXPECT_EQ(l.subtotal, "500,00");
        EXPECT_EQ(l.ncm, "64011000");
        EXPECT_EQ(l.barras, "SEM GTIN");
        confereTotais(d);
    }
    {
        // The bare signed note (NFe without its protocol), two items.
        const Documento d = documentoDaNota(leNota(amostra("nfce65-NFe-assinada-homologacao-BA-2018.compact.xml")));
        ASSERT_EQ(d.linhas.size(), 2u);
        EXPECT_EQ(d.linhas[0].valor, "96,22");
        EXPECT_EQ(d.linhas[1].valor, "53,78");
        EXPECT_EQ(d.vv1, "150,00");
        confereTotais(d);
    }
    {
        // Production shape: a unit value with ten decimals, freight in the totals.
        const Documento d = documentoDaNota(leNota(amostra("nfe55-nfeProc-producao-ES-2019-anonimizada.xml")));
        ASSERT_EQ(d.linhas.size(), 1u);
        EXPECT_EQ(d.linhas[0].valor, "28,90");
        EXPECT_EQ(d.vv2, "11,89");
        EXPECT_EQ(d.vv5, "40,79");
        confereTotais(d);
    }
}

TEST(NfeImporta, LinesTotalsAndCodes) {
    test::Ambiente amb;
    {
        Db db = Db::open(arq::cavoro6());
        db.insert("cada", {{"CD", "000042"}, {"A3", "Refrigerante Cola 2L"}});
    }
    const NotaFornecedor n = leNota(nota(item("2.0000", "10.5000", "REFRIGERANTE COLA 2L", "1.05") +
                                             item("1.2345", "3.33335", "Suco de uva", "2.00") +
                                             item("3", "5.5", "Agua mineral"),
                                         "<vProd>1</vProd><vFrete>15.50</vFrete>"));
    const Documento d = documentoDaNota(n);
    ASSERT_EQ(d.linhas.size(), 3u);
    // The example of the rules: 2 x 10,50 with IPI 1,05 and freight 15,50.
    EXPECT_EQ(d.linhas[0].qtda, "2,00");
    EXPECT_EQ(d.linhas[0].codigo, "000042");  // a product of that name, whatever the case
    EXPECT_EQ(d.linhas[0].valor, "10,50");
    EXPECT_EQ(d.linhas[0].subtotal, "21,00");
    EXPECT_EQ(d.linhas[0].ncm, "22021000");
    EXPECT_EQ(d.linhas[0].barras, "7890000000017");
    // Fractional quantity and unit value keep four decimals; the line total is the file's own.
    EXPECT_EQ(d.linhas[1].qtda, "1,2345");
    EXPECT_EQ(d.linhas[1].valor, "03,3334");
    EXPECT_EQ(d.linhas[1].subtotal, "4,12");  // 1,2345 x 3,33335 = 4,11502...
    EXPECT_EQ(d.linhas[1].codigo, "SUP-1");
    // A unit value under ten shows two integer digits.
    EXPECT_EQ(d.linhas[2].valor, "05,50");
    EXPECT_EQ(d.linhas[2].subtotal, "16,50");
    EXPECT_EQ(d.vv1, "41,62");
    EXPECT_EQ(d.vv3, "3,05");
    EXPECT_EQ(d.vv2, "15,50");
    EXPECT_EQ(d.vv4, "0,00");
    EXPECT_EQ(d.vv5, "60,17");
    EXPECT_EQ(d.documento, "4711");
    EXPECT_EQ(d.fornecedor, "Distribuidora Exemplo Ltda");
    confereTotais(d);

    // The edges the NF-e admits: a zero quantity and unit value, a name of 120 characters, a code
    // of 60, no freight and no IPI.
    const Documento limite = documentoDaNota(
        leNota(nota(item("0", "0.00", QByteArray(120, 'N'), nullptr, 1, QByteArray(60, 'C')), "<vProd>0</vProd>")));
    ASSERT_EQ(limite.linhas.size(), 1u);
    EXPECT_EQ(limite.linhas[0].qtda, "0,00");
    EXPECT_EQ(limite.linhas[0].descricao.size(), 120);
    EXPECT_EQ(limite.vv2, "0,00");
    EXPECT_EQ(limite.vv5, "0,00");
}

// A unit value of ten decimals: the line total is the file's quantity times its unit value, rounded
// once, as the invoice says; the unit value is shown with four decimals and kept with all of them.
// The products total and the document total (what the payment form takes) follow the lines.
TEST(NfeImporta, LineTotalFromTheFilesOwnDecimals) {
    test::Ambiente amb;
    const Documento d = documentoDaNota(leNota(nota(item("1000", "0.0333333333", "Parafuso") +
                                                        item("5000.0000", "0.0123456789", "Arruela", nullptr, 2),
                                                    "<vProd>95.06</vProd>")));
    ASSERT_EQ(d.linhas.size(), 2u);
    EXPECT_EQ(d.linhas[0].valor, "00,0333");
    EXPECT_EQ(d.linhas[0].subtotal, "33,33");  // not 1000 x 0,0333 = 33,30
    EXPECT_EQ(d.linhas[0].unitario, "0,0333333333");
    EXPECT_EQ(d.linhas[1].valor, "00,0123");
    EXPECT_EQ(d.linhas[1].unitario, "0,0123456789");
    EXPECT_EQ(d.linhas[1].subtotal, "61,73");  // not 5000 x 0,0123 = 61,50
    EXPECT_EQ(d.vv1, "95,06");
    EXPECT_EQ(d.vv5, "95,06");
    confereTotais(d);
}

TEST(NfeImporta, HostileAndOddLinesAreRefusedNamingTheItemAndTheField) {
    test::Ambiente amb;
    const QByteArray bom = item("2", "10.50", "Caneta");
    const QByteArray frete = "<vFrete>15.50</vFrete>";
    const QString naoNumero = "que não é um número como a NF-e o escreve (algarismos e ponto decimal). Nada foi importado.";
    struct Caso {
        const char* nome;
        QByteArray xml;
        QString mensagem;
    } casos[] = {
        {"comma in qCom", nota(item("1,5", "10.50", "Caneta"), frete),
         "A nota traz no item 1, em qCom (quantidade), o texto \"1,5\", " + naoNumero},
        {"exponent in qCom", nota(bom + item("1e2", "10.50", "Lápis", nullptr, 2), frete),
         "A nota traz no item 2, em qCom (quantidade), o texto \"1e2\", " + naoNumero},
        {"NaN in qCom", nota(item("NaN", "10.50", "Caneta"), frete),
         "A nota traz no item 1, em qCom (quantidade), o texto \"NaN\", " + naoNumero},
        {"Infinity in qCom", nota(item("Infinity", "10.50", "Caneta"), frete),
         "A nota traz no item 1, em qCom (quantidade), o texto \"Infinity\", " + naoNumero},
        {"empty qCom", nota(item("", "10.50", "Caneta"), frete),
         "O item 1 da nota não traz qCom (quantidade). Nada foi importado."},
        {"no vUnCom", nota(bom + item("1", nullptr, "Lápis", nullptr, 2), frete),
         "O item 2 da nota não traz vUnCom (valor unitário). Nada foi importado."},
        {"negative qCom", nota(item("-5", "10.50", "Caneta"), frete),
         "A nota traz no item 1, em qCom (quantidade), o valor negativo \"-5\", que não cabe numa entrada de estoque. "
         "Nada foi importado."},
        {"negative vUnCom", nota(item("5", "-5.00", "Caneta"), frete),
         "A nota traz no item 1, em vUnCom (valor unitário), o valor negativo \"-5.00\", que não cabe numa entrada de "
         "estoque. Nada foi importado."},
        {"IPI that is no number", nota(item("5", "5.00", "Caneta", "1,05"), frete),
         "A nota traz no item 1, em vIPI (valor do IPI), o texto \"1,05\", " + naoNumero},
        {"comma in vFrete", nota(bom, "<vFrete>1,5</vFrete>"), "A nota traz em vFrete (frete) o texto \"1,5\", " + naoNumero},
        {"exponent in vFrete", nota(bom, "<vFrete>1e400</vFrete>"),
         "A nota traz em vFrete (frete) o texto \"1e400\", " + naoNumero},
        {"unit value beyond the money range", nota(item("1", "99999999999999999999", "Caneta"), frete),
         "A nota traz no item 1, em vUnCom (valor unitário), o valor \"99999999999999999999\", acima do maior valor "
         "aceito (922.337.203.685.477,58). Nada foi importado."},
        {"line total beyond the money range", nota(item("1000000000", "1000000000", "Caneta", nullptr, 7), frete),
         "O total do item 7 da nota (quantidade × valor unitário) passa do maior valor aceito (922.337.203.685.477,58). "
         "Nada foi importado."},
        {"xProd longer than 120", nota(item("1", "1.00", QByteArray(121, 'x')), frete),
         "O item 1 da nota traz em xProd (descrição do produto) um texto de 121 caracteres; a NF-e admite no máximo 120. "
         "Nada foi importado."},
        {"xProd of 4 MB", nota(item("1", "1.00", QByteArray(4 * 1024 * 1024, 'x')), frete),
         "O item 1 da nota traz em xProd (descrição do produto) um texto de 4194304 caracteres; a NF-e admite no máximo "
         "120. Nada foi importado."},
        {"cProd of 495", nota(item("1", "1.00", "Caneta", nullptr, 1, QByteArray(495, '9')), frete),
         "O item 1 da nota traz em cProd (código do produto) um texto de 495 caracteres; a NF-e admite no máximo 60. "
         "Nada foi importado."},
        {"no xProd", nota(item("1", "1.00", ""), frete), "O item 1 da nota não traz xProd (descrição do produto). Nada foi importado."},
        {"no items", nota("", frete),
         "A nota não traz nenhum item (det): não há produto para lançar no estoque. Nada foi importado."},
        {"no issuer", nota(bom, frete, ""),
         "A nota não traz o emitente (emit com xNome): a entrada precisa do nome do fornecedor. Nada foi importado."},
    };
    for (const Caso& c : casos) EXPECT_EQ(recusa(c.xml), c.mensagem) << c.nome;
}

TEST(NfeImporta, DamagedFilesAreRefused) {
    CAVORO_PRECISA_SHARED();
    test::Ambiente amb;
    const QByteArray bom = amostra("nfe55-nfeProc-homologacao-RS-2018.xml");
    ASSERT_FALSE(bom.isEmpty());
    QByteArray entidade = bom;
    entidade.replace("<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE nfeProc [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>");
    entidade.replace("<xNome>UMA RAZAO SOCIAL DE TESTE QUALQUER</xNome>", "<xNome>&x;</xNome>");
    struct Caso {
        const char* nome;
        QByteArray xml;
        const char* trecho;
    } casos[] = {
        {"truncated", bom.left(bom.size() / 2), "não é um XML válido"},
        {"not XML", "PK\x03\x04 planilha", "não é um XML válido"},
        {"empty", "", "não é um XML válido"},
        {"another document", amostra("evento-canc-nfce65-homologacao-SP-2017.envEvento.xml"), "não é uma NF-e"},
        {"external entity", entidade, "DOCTYPE"},
    };
    for (const Caso& c : casos) EXPECT_TRUE(recusa(c.xml).contains(QString::fromUtf8(c.trecho))) << c.nome;

    // A 50 MB file is refused before it is read.
    const QString grande = amb.arquivo("grande.xml");
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bom);
        f.resize(50LL * 1024 * 1024);
    }
    try {
        leArquivoNota(grande);
        ADD_FAILURE() << "a 50 MB file was read";
    } catch (const Recusa& r) {
        EXPECT_TRUE(r.mensagem.contains("MB"));
    }
}

// The same names in another namespace, or in none, are another document; the NF-e's namespace
// under a prefix is still a note.
TEST(NfeImporta, ANoteOutsideTheNfeNamespaceIsRefused) {
    test::Ambiente amb;
    const QByteArray boa = nota(item("1.0000", "2.5000", "Tubo"), "<vFrete>0.00</vFrete>");
    QByteArray semEspaco = boa, outroEspaco = boa, comPrefixo = boa;
    semEspaco.replace(" xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "");
    outroEspaco.replace("http://www.portalfiscal.inf.br/nfe", "http://example.com/pedido");
    comPrefixo.replace(" xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "");
    comPrefixo.replace("<NFe>", "<n:NFe xmlns:n=\"http://www.portalfiscal.inf.br/nfe\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">");
    comPrefixo.replace("</NFe>", "</n:NFe>");
    EXPECT_EQ(recusa(boa), "");
    EXPECT_EQ(recusa(comPrefixo), "");
    for (const QByteArray& x : {semEspaco, outroEspaco})
        EXPECT_EQ(recusa(x), "O arquivo escolhido não é uma NF-e: a nota não está no padrão da NF-e (espaço de nomes "
                             "http://www.portalfiscal.inf.br/nfe). Nada foi importado.")
            << x.toStdString();
}

// An item of another namespace inside an otherwise sound note refuses the whole file: no line of
// it, nor the note's own lines, goes to the entry.
TEST(NfeImporta, AnItemOutsideTheNfeNamespaceRefusesTheFile) {
    test::Ambiente amb;
    QByteArray alheio = item("3.0000", "1.0000", "Estranho", nullptr, 2);
    alheio.replace("<det ", "<det xmlns=\"http://example.com/pedido\" ");
    QByteArray prodAlheio = item("3.0000", "1.0000", "Estranho", nullptr, 2);
    prodAlheio.replace("<prod>", "<p:prod xmlns:p=\"http://example.com/pedido\">").replace("</prod>", "</p:prod>");
    for (const QByteArray& x : {alheio, prodAlheio}) {
        const QByteArray xml = nota(item("1.0000", "2.5000", "Tubo") + x, "<vFrete>0.00</vFrete>");
        EXPECT_EQ(recusa(xml), "O item 2 da nota não está no padrão da NF-e (espaço de nomes "
                               "http://www.portalfiscal.inf.br/nfe). Nada foi importado.")
            << xml.toStdString();
    }
}
