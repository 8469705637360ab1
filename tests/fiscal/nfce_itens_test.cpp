// The NFC-e item list filled from a saved sale, the consumer's document, the municipality tables
// and the forms of the NFC-e start, item list, consumer and chain.
#include "common/db.h"
#include "common/ui/rights.h"
#include "fiscal/arquivos.h"
#include "fiscal/nfce_cadeia.h"
#include "fiscal/nfce_cpf.h"
#include "fiscal/nfce_fixture.h"
#include "fiscal/nfce_gera.h"
#include "fiscal/nfce_inicio.h"
#include "fiscal/nfce_itens.h"
#include "fiscal/nfce_regras.h"
#include "fiscal/nfe_inicio.h"
#include "sales/arquivos.h"
#include "settings/configuracoes.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::nfce;

// Covers the three outcomes a sale line can have: a catalogue product with a tax rate, a product
// without a rate or without a catalogue entry, and a service, which is dropped.
TEST(NfceItens, PreencheDaVendaSoProdutosComImpostoAproximado) {
    test::Ambiente amb;
    test::preparaEmitente(amb.pasta());
    // Line four is written as 0,5 and 1234,5 so that the checks below prove the list formats
    // amounts itself, to 0,50 and 1.234,50. The code S7, with a capital S, is what makes line two
    // a service.
    test::gravaVenda(QStringLiteral("000014"), QDate(2026, 12, 17), QStringLiteral("Consumidor"),
                     {{QStringLiteral("000001"), QStringLiteral("Pão"), QStringLiteral("1"), QStringLiteral("10,00"), QStringLiteral("10,00")},
                      {QStringLiteral("S7"), QStringLiteral("Serviço"), QStringLiteral("1"), QStringLiteral("9,00"), QStringLiteral("9,00")},
                      {QStringLiteral("000001"), QStringLiteral("Pão"), QStringLiteral("1"), QStringLiteral("10,00"), QStringLiteral("10,00")},
                      {QStringLiteral("s1"), QStringLiteral("sem cadastro"), QStringLiteral("2469"), QStringLiteral("0,5"), QStringLiteral("1234,5")},
                      {QStringLiteral("000002"), QStringLiteral("Suco"), QStringLiteral("2"), QStringLiteral("1,50"), QStringLiteral("3,00")}});
    ListaItens l;
    l.meucpf = QStringLiteral("52998224725");
    preencheDaVenda(l, QStringLiteral("000014"));
    // An ASSERT because the checks below index up to linhas[3]; going on with a shorter list would
    // read past its end.
    ASSERT_EQ(l.linhas.size(), 4u);
    // The service of item 2 is left out; the note's items are numbered without a gap.
    QStringList itens;
    for (const QStringList& linha : l.linhas) itens << linha[cItem];
    EXPECT_EQ(itens, QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(l.linhas[1][cProduto], QStringLiteral("Pão"));
    EXPECT_EQ(l.linhas[0][cTributos], QStringLiteral("1,77"));  // 10,00 x (4.20 + 13.50) / 100
    EXPECT_EQ(l.linhas[0][cCfop], QStringLiteral("5102"));
    EXPECT_EQ(l.linhas[0][cNcm], QStringLiteral("19052090"));
    EXPECT_EQ(l.linhas[0][cCst], QStringLiteral("060"));
    // A code with a small s is a product; missing from the catalogue: no fiscal codes, no CFOP.
    EXPECT_EQ(l.linhas[2][cCodigo], QStringLiteral("s1"));
    EXPECT_EQ(l.linhas[2][cValor], QStringLiteral("0,50"));
    EXPECT_EQ(l.linhas[2][cSubTotal], QStringLiteral("1.234,50"));
    EXPECT_EQ(l.linhas[2][cCfop], QString());
    EXPECT_EQ(l.linhas[2][cTributos], QStringLiteral("0"));
    // Product 2 has an empty CFOP (5102 then) and an NCM missing from the tax table.
    EXPECT_EQ(l.linhas[3][cCfop], QStringLiteral("5102"));
    EXPECT_EQ(l.linhas[3][cUnid], QStringLiteral("LT"));
    EXPECT_EQ(l.linhas[3][cTributos], QStringLiteral("0"));
    // 10,00 + 10,00 + 1.234,50 + 3,00. The 9,00 of the service is not in it, so this differs from
    // the 1.266,50 that gravaVenda stored as the sale's total.
    EXPECT_EQ(l.VLR, QStringLiteral("1.257,50"));
    // Two lines of 1,77; the other two add nothing.
    EXPECT_EQ(l.tt, QStringLiteral("3,54"));
    EXPECT_EQ(l.meucpf, QStringLiteral("52998224725"));  // the consumer stays
    // A second fill starts from zero; an unknown sale gives an empty list.
    preencheDaVenda(l, QStringLiteral("14"));
    EXPECT_TRUE(l.linhas.empty());
    EXPECT_EQ(l.VLR, QStringLiteral("0"));
    EXPECT_EQ(l.tt, QStringLiteral("0"));
}

// A sale saved last line first (as the sale screen once wrote it): the list, and so the note and
// its DANFE, take the lines in the order sold, by their item numbers.
TEST(NfceItens, VendaGuardadaDoUltimoAoPrimeiroEntraNaOrdemDaVenda) {
    test::Ambiente amb;
    test::preparaEmitente(amb.pasta());
    {
        // The rows are inserted by hand because gravaVenda numbers items upwards and could not
        // store them in reverse. The enclosing block ends the life of this Db before the list is
        // filled.
        Db vendas = Db::open(arq::cavoro13());
        // Twelve items, so that a sort by text would show up as well: it would give 1, 10, 11, 12,
        // 2 and so on.
        for (int item = 12; item >= 1; --item)
            vendas.insert(QStringLiteral("cada"), {{QStringLiteral("doc"), QStringLiteral("000020")},
                                                   {QStringLiteral("data"), QDate(2026, 12, 17)},
                                                   {QStringLiteral("item"), QString::number(item)},
                                                   {QStringLiteral("codigo"), QStringLiteral("000002")},
                                                   {QStringLiteral("produto"), QStringLiteral(" Suco %1").arg(item)},
                                                   {QStringLiteral("quantidade"), QStringLiteral("1")},
                                                   {QStringLiteral("unitario"), QStringLiteral("1,00")},
                                                   {QStringLiteral("total"), QStringLiteral("1,00")}});
    }
    ListaItens l;
    preencheDaVenda(l, QStringLiteral("000020"));
    QStringList itens;
    for (const QStringList& linha : l.linhas) itens << linha[cItem];
    EXPECT_EQ(itens, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
}

TEST(NfceItens, TaxasDoIbtp) {
    test::Ambiente amb;
    Db db = Db::open(arq::ibtp());
    db.insert(QStringLiteral("ibtp"), {{QStringLiteral("Codigo"), QStringLiteral("1")}, {QStringLiteral("a1"), QStringLiteral("4,2")}, {QStringLiteral("a2"), QString()}});
    // "4,2" therefore reads as 42, and the empty a2 counts as zero in the sum.
    EXPECT_EQ(somaTaxasIbtp(QStringLiteral("1")), Money::fromInt(42));  // a comma is a thousands separator
    // A code without a row gives no value at all, which callers can tell apart from a rate of
    // zero.
    EXPECT_FALSE(somaTaxasIbtp(QStringLiteral("2")));
    // 0,05 x 10 / 100 is 0,005, exactly halfway between two cents.
    EXPECT_EQ(impostoAproximado(Money::fromText(u"0,05"), Money::fromInt(10)).format(), QStringLiteral("0,01"));  // half away
    // The exact product rounded once: 2,05497 and 0,08496, never 2,0550 and 0,0850 first.
    EXPECT_EQ(impostoAproximado(Money::fromText(u"11,61"), Money::fromText(u"17,70")).format(), QStringLiteral("2,05"));
    // Rounding to four places first would turn 0,08496 into 0,0850 and then into 0,09. In the same
    // way the case above would end as 2,06.
    EXPECT_EQ(impostoAproximado(Money::fromText(u"0,48"), Money::fromText(u"17,70")).format(), QStringLiteral("0,08"));
}

// Sale 000014 has two lines but must appear once, so the stored rows have to be grouped by
// document.
TEST(NfceItens, VendasGuardadasDoDiaETodas) {
    test::Ambiente amb;
    const QDate hoje(2026, 12, 17);
    test::gravaVenda(QStringLiteral("000014"), hoje, QStringLiteral("Ana"), {{QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("1,00"), QStringLiteral("1,00")}, {QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("1,00"), QStringLiteral("1,00")}});
    test::gravaVenda(QStringLiteral("000015"), hoje, QStringLiteral("Bia"), {{QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("1.000,00"), QStringLiteral("1.000,00")}});
    test::gravaVenda(QStringLiteral("000003"), hoje.addDays(-3), QStringLiteral("Caio"), {{QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("1,00"), QStringLiteral("1,00")}});
    // The list of one day leaves out the sale of three days before and puts the highest number
    // first.
    const auto dia = vendasGuardadas(hoje);
    ASSERT_EQ(dia.size(), 2u);
    EXPECT_EQ(dia[0].doc, QStringLiteral("000015"));
    EXPECT_EQ(dia[0].valor, QStringLiteral("1.000,00"));
    EXPECT_EQ(dia[1].doc, QStringLiteral("000014"));
    // Without a date nothing is filtered, and the order changes: 000003, the lowest number and the
    // oldest date, now comes first.
    const auto todas = vendasGuardadas(std::nullopt);
    ASSERT_EQ(todas.size(), 3u);
    EXPECT_EQ(todas[0].doc, QStringLiteral("000003"));
}

TEST(NfceItens, DocumentoDoConsumidor) {
    // An empty erro means the document is accepted. The numero of a refused row is not compared,
    // since the loop checks it only when there is no error. 11111111111 does satisfy the
    // check-digit arithmetic, so it is refused for its repeated digits. A CNPJ holding nothing but
    // the mask counts as not given, while a half-filled one is incomplete.
    struct Caso {
        const char *tipo, *cpf, *cnpj, *numero, *erro;
    } casos[] = {
        {"1", "", "", "", ""},
        {"1", "52998224725", "", "52998224725", ""},
        {"1", "52998224724", "", "52998224724", "CPF errado."},
        {"1", "11111111111", "", "11111111111", "CPF errado."},
        {"1", "5299822", "", "5299822", "CPF incompleto."},
        {"2", "", "11222333/0001-81", "11222333000181", ""},
        {"2", "", "11222333/0001-82", "11222333000182", "CNPJ errado."},
        {"2", "", "11222333/00  -  ", "1122233300    ", "CNPJ incompleto."},
        {"2", "", "        /    -  ", "", ""},
    };
    for (const auto& c : casos) {
        const auto d = documentoConsumidor(QString::fromLatin1(c.tipo), QString::fromLatin1(c.cpf), QString::fromLatin1(c.cnpj));
        EXPECT_EQ(d.erro, QString::fromUtf8(c.erro)) << c.cpf << c.cnpj;
        // The "?" stands in for a missing value, so a blank document must yield a number that is
        // present but empty, not an absent one.
        if (d.erro.isEmpty()) EXPECT_EQ(d.numero.value_or(QStringLiteral("?")), QString::fromLatin1(c.numero)) << c.cpf << c.cnpj;
    }
    // A type other than 1 or 2 yields no number, even with a valid CPF beside it.
    EXPECT_FALSE(documentoConsumidor(QStringLiteral("3"), QStringLiteral("52998224725"), {}).numero);
    // The separators stay when the parts are empty; the result is not trimmed.
    EXPECT_EQ(linhaEndereco({}, {}, {}), QStringLiteral("   "));
}

TEST(NfceItens, MunicipiosDaListaEntregue) {
    test::Ambiente amb;
    // The delivered IBGE extract (tab-separated) in the program folder.
    QFile f(amb.arquivo(QStringLiteral("municipios-ibge.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A full code is the state's two digits followed by the five of the city: 35 and 50308 give
    // 3550308. The last row repeats the name São Paulo under another state, to test the list for
    // duplicates and the lookup for mixing states.
    f.write("11\tRond\xc3\xb4nia\t01435\tNova Uni\xc3\xa3o\n35\tS\xc3\xa3o Paulo\t50308\tS\xc3\xa3o Paulo\n"
            "33\tRio de Janeiro\t04557\tRio de Janeiro\n31\tMinas Gerais\t50308\tS\xc3\xa3o Paulo\n");
    // Closing flushes the buffered text to disk, where the lookups read it.
    f.close();
    // Names come back in capitals, sorted, and once each although São Paulo is in the file twice.
    EXPECT_EQ(municipios(), (QStringList{QStringLiteral("NOVA UNIÃO"), QStringLiteral("RIO DE JANEIRO"), QStringLiteral("SÃO PAULO")}));
    // State and name both match without regard to case, accented letters included.
    EXPECT_EQ(codigoMunicipio(QStringLiteral("sp"), QStringLiteral("São Paulo")), QStringLiteral("3550308"));
    // The name exists under two other states, but the state has to match too, so the answer is
    // empty and not one of their codes.
    EXPECT_EQ(codigoMunicipio(QStringLiteral("RJ"), QStringLiteral("São Paulo")), QString());
    EXPECT_EQ(garanteMunicipios(), 0);  // already built
}

TEST(NfceItens, MunicipiosDaTabelaCompleta) {
    CAVORO_PRECISA_SHARED();
    test::Ambiente amb;
    // The result is the number of municipalities loaded, which is why a call on a table already
    // built gives 0.
    EXPECT_EQ(garanteMunicipios(test::pastaShared() + QStringLiteral("/data/municipios.csv")), 5571);
    EXPECT_EQ(codigoMunicipio(QStringLiteral("DF"), QStringLiteral("brasília")), QStringLiteral("5300108"));
    // The apostrophe must reach the lookup as plain data. Asking under the wrong state first shows
    // that the code found for MG does not come from the name alone.
    EXPECT_EQ(codigoMunicipio(QStringLiteral("GO"), QStringLiteral("OLHOS D'ÁGUA")), QString());
    EXPECT_EQ(codigoMunicipio(QStringLiteral("MG"), QStringLiteral("OLHOS D'ÁGUA")), QStringLiteral("3145455"));
}

TEST(NfceItens, ImportaIbptOficial) {
    test::Ambiente amb;
    QFile f(amb.arquivo(QStringLiteral("ibpt.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The rate that counts is nacionalfederal plus estadual of the first row: 4,20 + 13,50 =
    // 17,70. The second row has the same code with an ex of 01; if it replaced the first the sum
    // would be 18,00, and if added to it 35,70. The third row is of tipo 1 and must not be
    // imported.
    f.write("codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;chave;versao;fonte\n"
            "19052090;;0;Paes;4,20;6,00;13,50;0,00;01/01/2026;31/12/2026;X;26.1.A;IBPT\n"
            "19052090;01;0;Excecao;9,00;9,00;9,00;0,00;01/01/2026;31/12/2026;X;26.1.A;IBPT\n"
            "0101;;1;Servico;1,00;1,00;1,00;0,00;01/01/2026;31/12/2026;X;26.1.A;IBPT\n");
    f.close();
    // Picks the file up from the program folder, so it runs only after the file is closed.
    garanteArquivosEntregues();
    // The file writes decimals with a comma, which somaTaxasIbtp would take as a thousands
    // separator. The import therefore cannot store the texts as they stand, or the sum would be
    // 1770.
    EXPECT_EQ(somaTaxasIbtp(QStringLiteral("19052090")), Money::fromText(u"17,70"));
    EXPECT_FALSE(somaTaxasIbtp(QStringLiteral("0101")));
}

// --- the forms, on a real folder with the fake authority

TEST(NfceForms, DoInicioANotaAutorizada) {
    // Walks one sale through the whole chain, from the start form to the authorised note and its
    // e-mail, with dialog answers and modal forms driven by the test.
    test::EmissaoNfce e;
    QString motivo;
    if (!e.prepara(&motivo)) GTEST_SKIP() << motivo.toStdString();
    test::gravaVenda(QStringLiteral("000021"), QDate(2026, 12, 17), QStringLiteral("Consumidor"),
                     {{QStringLiteral("000001"), QStringLiteral("Pão"), QStringLiteral("2"), QStringLiteral("0,75"), QStringLiteral("1,50")}});
    auto& d = e.amb.dialogos();
    // The start form lists today's sale; a double click takes its number.
    nfe_inicio& ini = form<nfe_inicio>();
    ASSERT_EQ(ini.Grid1->rowCount(), 1);
    emit ini.Grid1->duploClique(0, 1);
    EXPECT_EQ(ini.A1->currentText(), QStringLiteral("000021"));
    // Answering No leaves the start form as it was.
    d.respostas = {false};
    ini.entrega();
    EXPECT_TRUE(carregado<nfe_inicio>());
    // Yes: the item list shows the sale; the consumer form writes the CPF; the advance issues.
    QStringList passos;
    // Runs for each modal form shown, and is re-entered: identifica and avanca, called for the
    // item list, open the consumer form and the note form while the list's own call is still on
    // the stack. Each branch has to close its form for the call that opened it to return.
    d.aoModal = [&](QWidget* w) {
        passos << w->objectName();
        if (auto* lista = qobject_cast<nfce_inicio*>(w)) {
            EXPECT_EQ(lista->Grid1->rowCount(), 1);
            EXPECT_EQ(lista->VLR->text(), QStringLiteral("1,50"));
            // Returns only after the consumer form is confirmed, so the document and name can be
            // read on the next lines.
            lista->identifica();
            EXPECT_EQ(lista->meucpf->text(), QStringLiteral("52998224725"));
            EXPECT_EQ(lista->END3->text(), QStringLiteral("JOSÉ"));
            // Issues the note and shows its form; that branch closes it before control comes back
            // here.
            lista->avanca();
            EXPECT_EQ(lista->Grid1->rowCount(), 0);  // emptied after the authorisation
            lista->descarrega();
        } else if (auto* cpf = qobject_cast<nfce_cpf*>(w)) {
            cpf->a2->setText(QStringLiteral("52998224725"));
            cpf->A5->setText(QStringLiteral("JOSÉ"));
            cpf->confirma();
        } else if (auto* g = qobject_cast<Nfce_gera*>(w)) {
            EXPECT_EQ(g->A1->text(), QStringLiteral("000001"));
            EXPECT_EQ(g->T2->text().size(), 15);
            // The e-mail button hands this note's authorised XML to the mail composer.
            d.entradas = {QStringLiteral("cliente@exemplo.com.br")};
            g->Image3->click();
            g->fechar();
        }
    };
    QStringList composer;
    // Replaces the launch of the mail program: the call is recorded as the program followed by its
    // arguments, and true reports it as started.
    defineSaidasNfce({{}, [&](const QString& p, const QStringList& a) {
                          composer = QStringList{p} + a;
                          return true;
                      }});
    d.respostas = {true};
    // With Yes, this call unloads the start form, so ini must not be used after it.
    ini.entrega();
    // Puts the defaults back, because the replaced output holds a reference to composer, a local
    // of this test.
    defineSaidasNfce({});
    // The order shows the nesting: both later forms were opened from inside the item list.
    EXPECT_EQ(passos, (QStringList{QStringLiteral("nfce_inicio"), QStringLiteral("nfce_cpf"), QStringLiteral("Nfce_gera")}));
    EXPECT_FALSE(carregado<nfe_inicio>());
    Db db = Db::open(arq::cavoro56());
    auto r = db.first(QStringLiteral("SELECT a6, TP FROM NF WHERE A1 = '000001'"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text(QStringLiteral("a6")), QStringLiteral("52998224725"));
    EXPECT_EQ(r->text(QStringLiteral("TP")), QStringLiteral("Emitido"));
    // One sale sends one request; a second would mean the note was transmitted twice.
    EXPECT_EQ(e.autoridade->pedidos().size(), 1u);
    // The first 44 characters of RNFE are the access key, which also names the XML file of the
    // note.
    const QString chave = db.scalar(QStringLiteral("SELECT RNFE FROM NF WHERE A1 = '000001'")).toString().left(44);
    // An ASSERT because a missing argument gives indexOf -1, and the next check would then compare
    // the program's own name.
    ASSERT_TRUE(composer.contains(QStringLiteral("--attach")));
    EXPECT_EQ(composer[composer.indexOf(QStringLiteral("--attach")) + 1],
              e.amb.arquivo(QStringLiteral("NFCE_autorizadas/NFCE_") + chave + QStringLiteral(".xml")));
    EXPECT_EQ(composer.last(), QStringLiteral("cliente@exemplo.com.br"));
    EXPECT_TRUE(QFile::exists(e.amb.arquivo(QStringLiteral("email2.eml"))));
}

TEST(NfceForms, EntregaDaVendaPedeODireito) {
    test::Ambiente amb;
    test::gravaVenda(QStringLiteral("000001"), QDate(2026, 12, 17), QStringLiteral("Consumidor"),
                     {{QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("1,00"), QStringLiteral("1,00")}});
    // The session is shared by the whole process, so the test sets the user and the rights it
    // depends on.
    Sessao::atual().defineUsuario(QStringLiteral("MARIA"));
    Sessao::atual().preencheGrade({{QStringLiteral("NOTA FISCAL"), QStringLiteral("ACESSO"), QStringLiteral("NÃO")}});
    // Without the right the call returns false, shows the message and never loads the item list.
    EXPECT_FALSE(entregaVendaNfce(QStringLiteral("000001")));
    EXPECT_TRUE(amb.dialogos().ultima().contains(QStringLiteral("Sua senha não permite a operação")));
    EXPECT_FALSE(carregado<nfce_inicio>());
    Sessao::atual().preencheGrade({{QStringLiteral("NOTA FISCAL"), QStringLiteral("ACESSO"), QStringLiteral("SIM")}});
    int mostrado = 0;
    amb.dialogos().aoModal = [&](QWidget* w) {
        auto* l = qobject_cast<nfce_inicio*>(w);
        // In a lambda a failed ASSERT leaves only the lambda, not the test. The counter below is
        // what proves that the form was really shown.
        ASSERT_TRUE(l);
        ++mostrado;
        EXPECT_EQ(l->VLR->text(), QStringLiteral("1,00"));
        l->descarrega();
    };
    // The call returns after the modal list is closed, so the count is final on the next line.
    EXPECT_TRUE(entregaVendaNfce(QStringLiteral("000001")));
    EXPECT_EQ(mostrado, 1);
}

TEST(NfceForms, ConsumidorRecusaCpfEConfirmaMunicipio) {
    test::Ambiente amb;
    // Written before the form is created, since its municipality box is filled from this file on
    // loading.
    QFile f(amb.arquivo(QStringLiteral("municipios-ibge.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("35\tS\xc3\xa3o Paulo\t50308\tS\xc3\xa3o Paulo\n");
    f.close();
    nfce_cpf& c = form<nfce_cpf>();
    EXPECT_EQ(c.A12->count(), 1);
    EXPECT_EQ(c.A1->text(), QStringLiteral("1"));
    c.a2->setText(QStringLiteral("11111111111"));
    // Leaving the box with a wrong CPF returns false, shows the message and empties the box.
    EXPECT_FALSE(c.saiCpf());
    EXPECT_EQ(amb.dialogos().ultima(), QStringLiteral("CPF errado."));
    EXPECT_TRUE(c.valorCpf().isEmpty());
    // Confirming with the focus still in a wrong CPF is refused too, once: the message form
    // taking the focus from the box is no leaving of it.
    c.a2->setText(QStringLiteral("52998224724"));
    // Cleared so that the counts below start with the message raised by confirma.
    amb.dialogos().mensagens.clear();
    c.confirma();
    // Qt gives this reason when another window becomes active. The form must ignore it, or the
    // message box itself would set off a second check and a second message.
    QFocusEvent paraOutraJanela(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(c.a2, &paraOutraJanela);
    EXPECT_EQ(amb.dialogos().textos(), QStringList{QStringLiteral("CPF errado.")});
    EXPECT_TRUE(carregado<nfce_cpf>());
    // Moving on by Tab is a real leaving of the box, so the check runs and adds the second
    // message.
    QFocusEvent paraOutraCaixa(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(c.a2, &paraOutraCaixa);
    EXPECT_EQ(amb.dialogos().textos().size(), 2);
    // Typing completes the municipality from the list.
    c.A12->lineEdit()->setFocus();
    // Real key events are needed here, as completion reacts to typing and not to a text set by
    // code.
    QTest::keyClicks(c.A12->lineEdit(), QStringLiteral("SÃO"));
    EXPECT_EQ(c.A12->currentText(), QStringLiteral("SÃO PAULO"));
    c.A14->setEditText(QStringLiteral("sp"));
    // Looks the code up from the chosen city and the state typed beside it; the small "sp" still
    // matches.
    c.buscaCodigo();
    EXPECT_EQ(c.CM->text(), QStringLiteral("3550308"));
    c.A1->setText(QStringLiteral("2"));
    // Setting the text from code does not count as leaving the box, so the handler for the change
    // of type is called by hand.
    c.saiTipo();
    c.A3->setText(QStringLiteral("11222333000181"));
    c.confirma();
    EXPECT_FALSE(carregado<nfce_cpf>());
    // The confirmed document lands in the list of the item form, without the punctuation of a
    // CNPJ.
    EXPECT_EQ(form<nfce_inicio>().lista.meucpf, QStringLiteral("11222333000181"));
    // The space at the end is the separator before an empty part of the address line.
    EXPECT_EQ(form<nfce_inicio>().lista.END2, QStringLiteral("SÃO PAULO "));
    // The item form would otherwise stay loaded, with this consumer, for the tests that follow.
    descarrega<nfce_inicio>();
}

TEST(NfceForms, FalhaDeValidacaoMostraOLogEMantemALista) {
    test::EmissaoNfce e;
    QString motivo;
    if (!e.prepara(&motivo)) GTEST_SKIP() << motivo.toStdString();
    // Comes after prepara, which writes this product itself with CFOP 5102 and would overwrite the
    // bad one.
    test::gravaProduto(QStringLiteral("000001"), QStringLiteral("19052090"), QStringLiteral("51"));  // a CFOP of two digits
    test::gravaVenda(QStringLiteral("000021"), QDate(2026, 12, 17), QStringLiteral("Consumidor"),
                     {{QStringLiteral("000001"), QStringLiteral("Pão"), QStringLiteral("2"), QStringLiteral("0,75"), QStringLiteral("1,50")}});
    nfce_inicio& l = form<nfce_inicio>();
    // Fills the list directly, without the start form; mostraLista then copies it into the grid.
    preencheDaVenda(l.lista, QStringLiteral("000021"));
    l.mostraLista();
    QString log;
    e.amb.dialogos().aoModal = [&](QWidget* w) {
        if (auto* t = qobject_cast<tel*>(w)) {
            // The text is copied before the click, as the form may not be read once it has closed.
            log = t->txt_Anotacao->toPlainText();
            t->Command1->click();
        } else if (auto* g = qobject_cast<Nfce_gera*>(w)) {
            EXPECT_EQ(g->A1->text(), QStringLiteral("000001"));
            EXPECT_TRUE(g->T2->text().isEmpty());
        }
    };
    l.avanca();
    // The log must name the place of the error in the XML, which the validator reports with a line
    // number.
    EXPECT_TRUE(log.contains(QStringLiteral("line "))) << log.toStdString();
    EXPECT_EQ(l.Grid1->rowCount(), 1);  // kept for another attempt
    // The failed attempt has not used up the number, so the next note is still the first.
    EXPECT_EQ(proximaNota(), QStringLiteral("000001"));
    // The homologation test line is refused in production.
    e.amb.dialogos().aoModal = nullptr;
    gravaNfce({{QStringLiteral("amb"), QStringLiteral("Produção")}});
    // Only the environment was changed above, and the refusal must leave the waiting list with its
    // single line.
    form<nfe_inicio>().linhaTeste();
    EXPECT_EQ(e.amb.dialogos().ultima(), QStringLiteral("A linha de teste só pode ser usada no ambiente de homologação."));
    EXPECT_EQ(l.Grid1->rowCount(), 1);
    // Both forms were loaded by this test and are unloaded here, so that none is left over for
    // another one.
    descarrega<nfe_inicio>();
    descarrega<nfce_inicio>();
}
