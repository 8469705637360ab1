// The NFC-e emission chain from a saved sale to an authorised note against the fake tax
// authority (HTTPS on 127.0.0.1, every request checked with xmllint and xmlsec1), on a temporary
// program folder with the official schemas.
#include "common/db.h"
#include "fiscal/arquivos.h"
#include "fiscal/autoridade_fiscal.h"
#include "fiscal/documento.h"
#include "fiscal/enderecos.h"
#include "fiscal/nfce_cadeia.h"
#include "fiscal/nfce_fixture.h"
#include "fiscal/nfce_saidas.h"
#include "fiscal/nfe_teste.h"
#include "fiscal/sefaz.h"
#include "cash/arquivos.h"
#include "cash/formas_regras.h"
#include "settings/configuracoes.h"
#include "testkit/morte.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <unistd.h>

using namespace cavoro;
using namespace cavoro::nfce;

using test::le;

namespace {

// The chain up to the sending, as the local part runs it.
struct SemEnvio : CadeiaNfce {
    using CadeiaNfce::CadeiaNfce;
    // executa reaches this step after numbering, writing and signing the note and its batch. With
    // an empty body nothing goes out, and the chain ends with Fim::Numerada.
    void passo6() override {}
};

// Shared ground of the chain tests: a program folder, the fake authority serving it and one saved
// sale, 000010. The sale has two products, 10,00 and 7,50, and between them a service line of
// 5,00, which the note must leave out; its expected total is therefore 17,50 and not 22,50.
struct Cadeia : ::testing::Test {
    test::EmissaoNfce e;
    int desfazimentos = 0;

    void SetUp() override {
        QString motivo;
        if (!e.prepara(&motivo)) GTEST_SKIP() << motivo.toStdString();
        test::gravaVenda(QStringLiteral("000010"), QDate(2026, 12, 17), QStringLiteral("Consumidor"),
                         {{QStringLiteral("000001"), QStringLiteral("Pão de queijo"), QStringLiteral("2,5"),
                           QStringLiteral("4,00"), QStringLiteral("10,00")},
                          {QStringLiteral("S000001"), QStringLiteral("Entrega"), QStringLiteral("1"), QStringLiteral("5,00"),
                           QStringLiteral("5,00")},
                          {QStringLiteral("000002"), QStringLiteral("Refrigerante & cia"), QStringLiteral("1"),
                           QStringLiteral("7,50"), QStringLiteral("7,50")}});
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when there may be no authority. Otherwise a
        // schema, signature or client certificate problem found in a request fails the test here,
        // even if its body did not look.
        if (e.autoridade) EXPECT_EQ(e.autoridade->problemas(), QStringList());
    }

    // Runs the chain on the list and returns how it ended. The chain object dies on return unless
    // guarda takes it, so the pointer put in saida is only usable when guarda is passed as well.
    Fim emite(ListaItens& l, CadeiaNfce** saida = nullptr, std::unique_ptr<CadeiaNfce>* guarda = nullptr) {
        auto c = std::make_unique<CadeiaNfce>(l);
        c->mostraDesfazimento = [this] { ++desfazimentos; };
        const Fim f = c->executa();
        if (saida) *saida = c.get();
        if (guarda) *guarda = std::move(c);
        return f;
    }
    // Opens the file anew on each call, so it sees what the chain has committed and nothing held
    // in an open unit of work. A number without a row gives an empty optional.
    std::optional<Row> nota(const QString& numero) {
        Db db = Db::open(arq::cavoro56());
        return db.first(QStringLiteral("SELECT * FROM NF WHERE A1 = ?"), {numero});
    }
    qint64 conta(const FileLayout& f, const QString& sql) {
        Db db = Db::open(f);
        return db.scalar(sql).toLongLong();
    }
    QStringList arquivos(const QString& pasta) { return QDir(e.amb.arquivo(pasta)).entryList(QDir::Files); }
};

}  // namespace

TEST_F(Cadeia, VendaSalvaViraNotaAutorizada) {
    ListaItens l;
    preencheDaVenda(l, QStringLiteral("000010"));
    l.meucpf = QStringLiteral("52998224725");
    // Two lines of the three sold: the service line S000001 stays out of the note.
    ASSERT_EQ(l.linhas.size(), 2u);
    std::unique_ptr<CadeiaNfce> c;
    ASSERT_EQ(emite(l, nullptr, &c), Fim::Autorizada) << e.amb.dialogos().textos().join(u'|').toStdString();
    // The homologation warning came first; nothing else was shown.
    EXPECT_EQ(e.amb.dialogos().textos(), QStringList{QStringLiteral("ATENÇÃO -  CUPOM DE TESTE -  SEM VALOR  FISCAL - HOMOLOGAÇÃO ")});
    // On a fresh folder both counters start at one, with six digits for the note and seven for the
    // batch. T2 is the protocol the authority returned, 15 digits long.
    EXPECT_EQ(c->A1, QStringLiteral("000001"));
    EXPECT_EQ(c->IDLote, QStringLiteral("0000001"));
    EXPECT_EQ(c->T2.size(), 15);
    // RNFE is the file name, the 44-digit key plus .xml, so its first 44 characters are the key;
    // DAT4 holds the key alone.
    const QString chave = c->RNFE.left(44);
    EXPECT_EQ(c->DAT4, chave);

    // The note's rows.
    auto r = nota(QStringLiteral("000001"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text(QStringLiteral("a7")), QStringLiteral("17/12/2026"));
    EXPECT_EQ(r->text(QStringLiteral("a140")), QStringLiteral("17,50"));
    // Product 1 has approximate tax rates adding up to 17,70 % and product 2 has none: 10,00 x
    // 17,70 % = 1,77.
    EXPECT_EQ(r->text(QStringLiteral("TIMPO")), QStringLiteral("1,77"));
    EXPECT_EQ(r->text(QStringLiteral("a6")), QStringLiteral("52998224725"));
    EXPECT_EQ(r->text(QStringLiteral("RNFE")), chave + QStringLiteral(".xml"));
    EXPECT_EQ(r->text(QStringLiteral("lote")), QStringLiteral("0000001"));
    EXPECT_EQ(r->text(QStringLiteral("TP")), QStringLiteral("Emitido"));
    // One protocol is stored in three columns, beside the status in ECF1 and the key in ECF2.
    // After a rejection or a denial these three stay empty, which tells such a note from an
    // authorised one.
    for (const char* col : {"NNN", "NF1", "ECF3"}) EXPECT_EQ(r->text(QString::fromLatin1(col)), c->T2) << col;
    EXPECT_EQ(r->text(QStringLiteral("ECF1")), QStringLiteral("100"));
    EXPECT_EQ(r->text(QStringLiteral("ECF2")), chave);
    EXPECT_EQ(r->text(QStringLiteral("dat")), QStringLiteral("2026-12-17T10:00:05-03:00"));
    EXPECT_EQ(r->text(QStringLiteral("ECF4")), r->text(QStringLiteral("dat")));
    EXPECT_FALSE(r->text(QStringLiteral("dat2")).isEmpty());
    EXPECT_EQ(r->text(QStringLiteral("nf1dt")), c->T2 + QStringLiteral(" 17/12/2026  10:00"));
    EXPECT_EQ(conta(arq::cavoro58(), QStringLiteral("SELECT count(*) FROM GR WHERE Codigo = '000001'")), 2);
    {
        // The inner braces close the file again before the test goes on. The batch row names its
        // note in a2, while the note names the batch in its column lote; the kill test checks both
        // links.
        Db lotes = Db::open(arq::cavoro57());
        auto lr = lotes.first(QStringLiteral("SELECT a2 FROM lote WHERE A1 = '0000001'"));
        ASSERT_TRUE(lr);
        EXPECT_EQ(lr->text(QStringLiteral("a2")), QStringLiteral("000001"));
    }

    // The files: the signed note, the batch and the authorised document only.
    EXPECT_EQ(arquivos(QStringLiteral("NFCE")), QStringList{chave + QStringLiteral(".xml")});
    EXPECT_EQ(arquivos(QStringLiteral("NFCE_lotes")), QStringList{QStringLiteral("0000001-env-lot.xml")});
    EXPECT_EQ(arquivos(QStringLiteral("NFCE_autorizadas")), QStringList{QStringLiteral("NFCE_") + chave + QStringLiteral(".xml")});
    const QString proc = e.amb.arquivo(QStringLiteral("NFCE_autorizadas/NFCE_") + chave + QStringLiteral(".xml"));
    // The authorised document wraps the signed note together with the authority's protocol, so it
    // has a schema of its own, and the signature is checked again in its new surroundings.
    EXPECT_EQ(test::validaComXmllint(proc, test::schemasNFe() + QStringLiteral("/procNFe_v4.00.xsd")), QString());
    EXPECT_EQ(test::verificaAssinatura(proc, e.ca, QStringLiteral("infNFe")), QString());
    const QByteArray x = le(proc);
    EXPECT_TRUE(x.contains("<CPF>52998224725</CPF>"));
    EXPECT_TRUE(x.contains("<tpAmb>2</tpAmb>"));
    EXPECT_TRUE(x.contains("<nNF>1</nNF>"));
    // Both spellings fit the layout, which allows up to four decimals in a quantity; the test does
    // not tie the chain to one of them.
    EXPECT_TRUE(x.contains("<qCom>2.5000</qCom>") || x.contains("<qCom>2.5</qCom>"));
    // In the test environment (tpAmb 2) the authority demands this fixed text as the description
    // of the first item. Only the XML changes: the data for the printed note below keeps the name
    // sold.
    EXPECT_TRUE(x.contains("<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd>"));
    EXPECT_TRUE(x.contains("<vNF>17.50</vNF>"));
    EXPECT_TRUE(x.contains("<vTotTrib>1.77</vTotTrib>"));
    EXPECT_TRUE(x.contains("<CST>60</CST>"));  // product 1: 060
    EXPECT_TRUE(x.contains("<CST>40</CST>"));  // product 2: no CST
    EXPECT_TRUE(x.contains("<qrCode>"));

    // What the chain form's print button and e-mail button hand over for this note.
    const EmissaoDanfe d = emissaoDanfe(*c);
    EXPECT_EQ(d.A1, QStringLiteral("000001"));
    EXPECT_EQ(d.SERIE, QStringLiteral("1"));
    EXPECT_EQ(d.RNFE, chave + QStringLiteral(".xml"));
    EXPECT_EQ(d.NF1, c->T2);
    EXPECT_EQ(d.dhRecbto, QStringLiteral("2026-12-17T10:00:05-03:00"));
    EXPECT_EQ(d.VLR, QStringLiteral("17,50"));
    EXPECT_EQ(d.meucpf, QStringLiteral("52998224725"));
    ASSERT_EQ(d.itens.size(), 2u);
    EXPECT_EQ(d.itens[0].P1, QStringLiteral("2,5"));
    EXPECT_EQ(d.itens[0].P2, QStringLiteral("000001"));
    EXPECT_EQ(d.itens[0].P3, QStringLiteral("Pão de queijo"));
    // Sold third, this product is second here, because the service line is not part of the note.
    EXPECT_EQ(d.itens[1].P6, QStringLiteral("7,50"));
    const DadosEmail m = dadosEmail(*c);
    EXPECT_EQ(m.numero, QStringLiteral("000001"));
    EXPECT_EQ(m.chave, chave);
    EXPECT_EQ(m.protocolo, c->T2);
    EXPECT_EQ(m.total, QStringLiteral("17,50"));
    EXPECT_EQ(m.DD1, QStringLiteral("Padaria São João Ltda"));
    EXPECT_EQ(m.DD5, QStringLiteral("11.222.333/0001-81"));

    // Closing after the authorisation empties the item list.
    c->fecha();
    // Authorisation uses the list up. After a rejection or a denial fecha keeps the lines, so that
    // the sale can be tried again.
    EXPECT_TRUE(l.linhas.empty());
    EXPECT_EQ(l.VLR, QStringLiteral("0"));
    EXPECT_TRUE(l.meucpf.isEmpty());
}

TEST_F(Cadeia, ParteLocalGravaCadaArquivoUmaVez) {
    // Up to the sending, the note's rows reach each of their three files in one commit, and the
    // note and its batch are written once each, whole.
    // SQLite's change counter of a file (the third part of its version: the counter's four bytes
    // in hex, then the size in pages).
    const auto contador = [](const FileLayout& f) { return Db::open(f).versao().split(':').value(2).left(8).toLongLong(nullptr, 16); };
    // Read before and after the chain: a rise of exactly one per file shows a single write
    // transaction. Saving the key or the batch number in a second commit would raise the counter
    // of cavoro56 by two and open a moment in which a killed program leaves half a note.
    qint64 antes[3], depois[3];
    const FileLayout* arquivosNota[3] = {&arq::cavoro56(), &arq::cavoro57(), &arq::cavoro58()};
    for (int i = 0; i < 3; ++i) antes[i] = contador(*arquivosNota[i]);
    ListaItens l;
    preencheDaVenda(l, QStringLiteral("000010"));
    SemEnvio c(l);
    ASSERT_EQ(c.executa(), Fim::Numerada) << e.amb.dialogos().textos().join(u'|').toStdString();
    for (int i = 0; i < 3; ++i) {
        depois[i] = contador(*arquivosNota[i]);
        EXPECT_EQ(depois[i], antes[i] + 1) << arquivosNota[i]->fileName.toStdString();
    }
    auto r = nota(c.A1);
    ASSERT_TRUE(r);
    // Key and batch number have to be in the row already, as part of that one commit, and not
    // added after the sending.
    EXPECT_EQ(r->text(QStringLiteral("RNFE")), c.RNFE);
    EXPECT_EQ(r->text(QStringLiteral("lote")), c.IDLote);
    EXPECT_EQ(conta(arq::cavoro58(), QStringLiteral("SELECT count(*) FROM GR WHERE Codigo = '%1'").arg(c.A1)), 2);
    EXPECT_EQ(arquivos(QStringLiteral("NFCE")), QStringList{c.RNFE});
    EXPECT_EQ(arquivos(QStringLiteral("NFCE_lotes")), QStringList{c.IDLote + QStringLiteral("-env-lot.xml")});
    EXPECT_EQ(test::validaComXmllint(c.XmlGerado, test::schemasNFe() + QStringLiteral("/nfe_v4.00.xsd")), QString());
    EXPECT_EQ(test::verificaAssinatura(c.XmlGerado, e.ca, QStringLiteral("infNFe")), QString());
    EXPECT_TRUE(le(c.XmlGerado).contains("<qrCode>"));
    // The batch has a schema of its own, which takes in the note inside it.
    EXPECT_EQ(test::validaComXmllint(e.amb.arquivo(QStringLiteral("NFCE_lotes/")) + c.IDLote + QStringLiteral("-env-lot.xml"),
                                     test::schemasNFe() + QStringLiteral("/enviNFe_v4.00.xsd")),
              QString());
    EXPECT_TRUE(e.autoridade->pedidos().empty());
}

namespace {

// Every note on disk whole: its row with key and batch, its two items, its batch row, the signed
// note and the batch files complete; no item or batch row without its note. One sentence per fault.
QStringList notasPelaMetade(const QString& pasta) {
    QStringList erros;
    std::map<QString, int> itens;
    // Counts the item rows per note number. The three files are read one after the other, which
    // gives one consistent picture only while no chain is writing; the kill test calls this after
    // the child is dead.
    Db::open(arq::cavoro58()).forEach(QStringLiteral("SELECT Codigo FROM GR"), {}, [&](const Row& r) { ++itens[r.text(QStringLiteral("Codigo"))]; });
    std::map<QString, QString> lotes;
    Db::open(arq::cavoro57()).forEach(QStringLiteral("SELECT A1, a2 FROM lote"), {},
                                      [&](const Row& r) { lotes[r.text(QStringLiteral("A1"))] = r.text(QStringLiteral("a2")); });
    std::set<QString> notas;
    Db::open(arq::cavoro56()).forEach(QStringLiteral("SELECT A1, RNFE, lote FROM NF"), {}, [&](const Row& r) {
        const QString n = r.text(QStringLiteral("A1")), rnfe = r.text(QStringLiteral("RNFE")), lote = r.text(QStringLiteral("lote"));
        notas.insert(n);
        if (rnfe.isEmpty() || lote.isEmpty()) erros << n + QStringLiteral(": sem chave ou lote");
        // A note without item rows reads as 0 here and is reported, as is one with a single item:
        // the sale issued has two products.
        if (itens[n] != 2) erros << n + QStringLiteral(": %1 itens").arg(itens[n]);
        // The batch row must name this same note. A missing row reads as empty text, which differs
        // from the note's number; the lookup also leaves an empty entry behind, so the last loop
        // reports such a batch too.
        if (lotes[lote] != n) erros << n + QStringLiteral(": sem a linha do lote");
        // The root's closing tag is the end of a complete document, so a file cut off in the
        // middle of writing fails here. trimmed allows for white space after the tag.
        if (!le(pasta + QStringLiteral("/NFCE/") + rnfe).trimmed().endsWith("</NFe>")) erros << n + QStringLiteral(": XML da nota");
        if (!le(pasta + QStringLiteral("/NFCE_lotes/") + lote + QStringLiteral("-env-lot.xml")).trimmed().endsWith("</enviNFe>"))
            erros << n + QStringLiteral(": XML do lote");
    });
    // The opposite direction: item rows left behind whose note never reached its own file.
    for (const auto& [n, k] : itens)
        if (k && !notas.count(n)) erros << n + QStringLiteral(": itens sem nota");
    for (const auto& [l, n] : lotes)
        if (!notas.count(n)) erros << l + QStringLiteral(": lote sem nota");
    return erros;
}

}  // namespace

// A copy issuing notes killed at random moments: every note stays whole or absent.
// CAVORO_CICLOS_MORTE sets the number of kills.
TEST_F(Cadeia, MortaAQualquerMomentoNenhumaNotaFicaPelaMetade) {
    bool ok = false;
    // ok is false when the variable is unset or not a number, and then 30 kills are made. A given
    // count is divided by five, but at least one kill remains: 200 gives 40, and 3 gives 1.
    const int pedido = qEnvironmentVariableIntValue("CAVORO_CICLOS_MORTE", &ok);
    const int ciclos = ok && pedido > 0 ? std::max(1, pedido / 5) : 30;
    std::random_device origem;
    // The seed changes from run to run and is printed at the end, so the random choices of a
    // failing run can be drawn again.
    const unsigned semente = origem();
    std::mt19937 sorte(semente);
    int emitidas = 0, falhas = 0;
    QStringList quebradas;
    {
        // One note first: the children start with the schemas compiled and the certificate read.
        ListaItens l;
        preencheDaVenda(l, QStringLiteral("000010"));
        ASSERT_EQ(SemEnvio(l).executa(), Fim::Numerada);
    }
    test::MortesAoAcaso mortes([](int canal) {
        // This runs in the child, which issues notes until it is killed. It leaves the loop by
        // itself only on an error, and then through _exit, which skips exit handlers and static
        // destructors that belong to the test process. The codes 2, 3 and 4 tell a chain that did
        // not end as numbered, a failed write to the channel and an exception apart.
        try {
            for (;;) {
                ListaItens l;
                preencheDaVenda(l, QStringLiteral("000010"));
                SemEnvio cadeia(l);
                if (cadeia.executa() != Fim::Numerada) _exit(2);
                const char um = 1;
                // One byte per note, sent after executa has returned, so the other end of the
                // channel hears of finished notes only.
                if (::write(canal, &um, 1) != 1) _exit(3);
            }
        } catch (...) {
            _exit(4);
        }
    });
    QString erro;
    ASSERT_TRUE(mortes.calibra(&erro)) << erro.toStdString();
    // Stops at the first broken note, so that the report is about one kill and not mixed with the
    // effects of those after it.
    for (int c = 0; c < ciclos && quebradas.isEmpty(); ++c) {
        const test::MortesAoAcaso::Morte m = mortes.mata(sorte);
        // A round in which the child did not die by the kill proves nothing about kills. It is
        // counted apart, and the test wants none.
        if (!m.morta) ++falhas;
        emitidas += m.gravadas;
        // The folder is kept from round to round, so each check goes over all the notes issued
        // since the first, and the next child has to go on numbering after an interrupted one.
        quebradas = notasPelaMetade(e.amb.pasta());
    }
    std::cout << "[ kill test ] " << ciclos << " kills of the NFC-e chain, " << emitidas << " notes, "
              << quebradas.size() << " broken (window " << mortes.janela().count() / 1000 << " ms, seed " << semente << ")\n";
    EXPECT_TRUE(quebradas.isEmpty()) << quebradas.join(u'\n').toStdString();
    EXPECT_EQ(falhas, 0);
    // Without this, a run whose children never finished a note would pass with next to nothing
    // examined.
    EXPECT_GT(emitidas, 0);
    EXPECT_TRUE(e.autoridade->pedidos().empty());
}

TEST_F(Cadeia, DuasNotasSeguidasTemNumerosEChavesDistintos) {
    QStringList chaves;
    for (int i = 0; i < 2; ++i) {
        // The same sale is issued twice, so items and values are equal and the two keys can only
        // be set apart by the numbering and the random code.
        ListaItens l;
        preencheDaVenda(l, QStringLiteral("000010"));
        CadeiaNfce* c = nullptr;
        std::unique_ptr<CadeiaNfce> g;
        // Both pointers are passed: c is read below, and g keeps the chain alive for it.
        ASSERT_EQ(emite(l, &c, &g), Fim::Autorizada) << e.amb.dialogos().textos().join(u'|').toStdString();
        EXPECT_EQ(c->A1, QStringLiteral("00000%1").arg(i + 1));
        EXPECT_EQ(c->IDLote, QStringLiteral("000000%1").arg(i + 1));
        chaves << c->RNFE.left(44);
    }
    EXPECT_NE(chaves[0], chaves[1]);
    // The numeric code of each key is random: never the note or batch number, never the same twice.
    const QString cNF1 = chaves[0].mid(35, 8), cNF2 = chaves[1].mid(35, 8);
    EXPECT_NE(cNF1, cNF2);
    // toInt drops the leading zeros, so a code of 00000001 would count as the note number 1.
    EXPECT_NE(cNF1.toInt(), 1);
    EXPECT_NE(cNF2.toInt(), 2);
    // The second argument is the note's number. The rule needs it because a numeric code equal to
    // the number is refused by the authority, with 897 in regrasDaNota.
    EXPECT_TRUE(codigoNumericoValido(cNF1, QStringLiteral("1")) && codigoNumericoValido(cNF2, QStringLiteral("2")));
    EXPECT_EQ(proximaNota(), QStringLiteral("000003"));
    EXPECT_EQ(proximoLote(), QStringLiteral("0000003"));
}

TEST_F(Cadeia, RespostasSemAutorizacaoGuardamANotaSemEmitir) {
    // Rejection and denial reached the authority: the rows stay, without a protocol and without
    // the status "Emitido"; no authorised document; the next note takes the next number.
    struct Caso {
        test::Resposta r;
        const char* cStat;
        bool protocoloDaDenegacao;
    } casos[] = {{test::Resposta::Rejeita539, "539", false}, {test::Resposta::Denega110, "110", true}};
    int n = 0;
    for (const auto& caso : casos) {
        // Each case uses up one number, refused or not, so n predicts both the note's number and
        // its batch's.
        ++n;
        // The queued answer serves the next request only; with an empty queue the authority would
        // authorise.
        e.autoridade->roteiro({caso.r});
        ListaItens l;
        preencheDaVenda(l, QStringLiteral("000010"));
        std::unique_ptr<CadeiaNfce> c;
        ASSERT_EQ(emite(l, nullptr, &c), Fim::NaoAutorizada);
        // The user sees the authority's status code followed by its reason, as in "539 - ...".
        EXPECT_TRUE(e.amb.dialogos().ultima().startsWith(QString::fromLatin1(caso.cStat) + QStringLiteral(" - ")))
            << e.amb.dialogos().ultima().toStdString();
        EXPECT_TRUE(c->T2.isEmpty());
        auto r = nota(QStringLiteral("00000%1").arg(n));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text(QStringLiteral("TP")), QString());
        for (const char* col : {"NNN", "NF1", "ECF3", "nf1dt"}) EXPECT_EQ(r->text(QString::fromLatin1(col)), QString()) << col;
        EXPECT_EQ(r->text(QStringLiteral("ECF1")), QString::fromLatin1(caso.cStat));
        // A denial comes with a protocol of its own. It goes to ECF6, apart from the columns of an
        // authorisation, so that NNN stays empty in both cases; the rejection has no protocol to
        // keep.
        EXPECT_EQ(r->text(QStringLiteral("ECF6")).isEmpty(), !caso.protocoloDaDenegacao);
        EXPECT_EQ(r->text(QStringLiteral("lote")), QStringLiteral("000000%1").arg(n));
        EXPECT_TRUE(arquivos(QStringLiteral("NFCE_autorizadas")).isEmpty());
        // The item list is kept for another attempt.
        c->fecha();
        EXPECT_EQ(l.linhas.size(), 2u);
    }
}

TEST_F(Cadeia, FalhaDeTransporteEPrazoGuardamANotaSemEmitir) {
    // Of the two limits only 1500 ms lies below the authority's delay of 3000 ms, so the slow
    // answer has to run into that one.
    nfe::defineConexaoSefaz({e.ca, 5000, 1500});
    e.autoridade->atrasoMs = 3000;
    int n = 0;
    for (auto r : {test::Resposta::Http500, test::Resposta::Lenta}) {
        ++n;
        e.autoridade->roteiro({r});
        ListaItens l;
        preencheDaVenda(l, QStringLiteral("000010"));
        std::unique_ptr<CadeiaNfce> c;
        // The end is SemResposta and not NaoAutorizada, because nothing is known about the note:
        // the authority may have processed it before the answer was lost.
        ASSERT_EQ(emite(l, nullptr, &c), Fim::SemResposta);
        const auto& m = e.amb.dialogos().mensagens.back();
        EXPECT_EQ(m.icone, Icone::Critico);
        EXPECT_EQ(m.titulo, QStringLiteral("Erro"));
        EXPECT_TRUE(m.texto.contains(r == test::Resposta::Http500 ? QStringLiteral("Erro Ocorrido : 500")
                                                                  : QStringLiteral("SEFAZ: o servidor não respondeu a tempo.")))
            << m.texto.toStdString();
        // The note may be known to the authority: its number is never taken again.
        auto row = nota(QStringLiteral("00000%1").arg(n));
        ASSERT_TRUE(row);
        // The row looks unissued, with neither status nor protocol, but it keeps the key in RNFE,
        // by which the note can still be asked after.
        EXPECT_EQ(row->text(QStringLiteral("TP")), QString());
        EXPECT_EQ(row->text(QStringLiteral("NNN")), QString());
        EXPECT_FALSE(row->text(QStringLiteral("RNFE")).isEmpty());
        EXPECT_TRUE(arquivos(QStringLiteral("NFCE_autorizadas")).isEmpty());
    }
    EXPECT_EQ(proximaNota(), QStringLiteral("000003"));
}

TEST_F(Cadeia, NotaInvalidaEDesfeitaEONumeroVolta) {
    // A product with an invalid CFOP: the note fails its validation before anything is sent.
    test::gravaProduto(QStringLiteral("000002"), QStringLiteral("22021000"), QStringLiteral("51"));
    ListaItens l;
    preencheDaVenda(l, QStringLiteral("000010"));
    ASSERT_EQ(emite(l), Fim::Desfeita);
    // This end goes through mostraDesfazimento. The stops in
    // ParadasAntesDoEnvioNaoDeixamNadaPelaMetade end as Desfeita too, but without calling it.
    EXPECT_EQ(desfazimentos, 1);
    const auto& m = e.amb.dialogos().mensagens.back();
    EXPECT_EQ(m.texto, QStringLiteral("A NFC-e não passou na validação e foi desfeita. Veja o log."));
    EXPECT_EQ(m.icone, Icone::Critico);
    EXPECT_EQ(m.titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(le(e.amb.arquivo(QStringLiteral("ErroLog.txt"))).contains("line "));
    // Note, items and batch have to go together: a row left in one of the three files would belong
    // to no note, or be mixed with the next one that takes the number.
    EXPECT_FALSE(nota(QStringLiteral("000001")));
    EXPECT_EQ(conta(arq::cavoro58(), QStringLiteral("SELECT count(*) FROM GR")), 0);
    EXPECT_EQ(conta(arq::cavoro57(), QStringLiteral("SELECT count(*) FROM lote")), 0);
    EXPECT_TRUE(e.autoridade->pedidos().empty());
    EXPECT_EQ(l.linhas.size(), 2u);  // kept for another attempt
    // Mended, the same list takes the same numbers.
    test::gravaProduto(QStringLiteral("000002"), QStringLiteral("22021000"));
    // The list is filled again from the sale, now that the product is mended.
    preencheDaVenda(l, QStringLiteral("000010"));
    std::unique_ptr<CadeiaNfce> c;
    ASSERT_EQ(emite(l, nullptr, &c), Fim::Autorizada);
    EXPECT_EQ(c->A1, QStringLiteral("000001"));
    EXPECT_EQ(c->IDLote, QStringLiteral("0000001"));
}

TEST_F(Cadeia, QuantidadeFracionadaEPrecoAbaixoDeUmReal) {
    test::gravaVenda(QStringLiteral("000011"), QDate(2026, 12, 17), QStringLiteral("Consumidor"),
                     {{QStringLiteral("000003"), QStringLiteral("Banana prata"), QStringLiteral("0,335"),
                       QStringLiteral("0,89"), QStringLiteral("0,30")},
                      {QStringLiteral("000001"), QStringLiteral("Bala"), QStringLiteral("3"), QStringLiteral("0,05"),
                       QStringLiteral("0,15")}});
    ListaItens l;
    preencheDaVenda(l, QStringLiteral("000011"));
    // 0,335 x 0,89 = 0,29815, rounded to 0,30, plus 3 x 0,05 = 0,15 makes 0,45. The list writes a
    // sum below one without the leading zero, while the unit price checked next has it; the XML
    // must say 0.45.
    EXPECT_EQ(l.VLR, QStringLiteral(",45"));
    EXPECT_EQ(l.linhas[0][cValor], QStringLiteral("0,89"));
    std::unique_ptr<CadeiaNfce> c;
    ASSERT_EQ(emite(l, nullptr, &c), Fim::Autorizada) << e.amb.dialogos().textos().join(u'|').toStdString();
    const QByteArray x = le(e.amb.arquivo(QStringLiteral("NFCE_autorizadas/NFCE_") + c->RNFE.left(44) + QStringLiteral(".xml")));
    EXPECT_TRUE(x.contains("<vNF>0.45</vNF>"));
    EXPECT_TRUE(x.contains("<CFOP>5405</CFOP>"));
}

TEST_F(Cadeia, ParadasAntesDoEnvioNaoDeixamNadaPelaMetade) {
    // Each stop before the sending shows the error and leaves no row; the numbers stay free.
    struct Caso {
        const char* coluna;
        const char* valor;
        const char* mensagem;
    } casos[] = {
        {"tc", "A3", "Token do certificado A3 não encontrado"},
        {"tc", "X9", "Tipo de certificado digital inválido"},
        {"nrcsc", "", "O CSC da NFC-e não foi informado"},
        {"uf", "XX", "UF do emitente desconhecida"},
        {"amb", "Teste", "Ambiente da NFC-e inválido"},
        {"sid", "senha-errada", "enha"},
    };
    // The note's files as they are on disk (identity and change counter): a stop before the
    // sending rolls its unit of work back, so not one commit reaches them.
    const auto versoes = [] {
        QList<QByteArray> v;
        for (const FileLayout* f : {&arq::cavoro56(), &arq::cavoro57(), &arq::cavoro58()}) v << Db::open(*f).versao();
        return v;
    };
    for (const auto& caso : casos) {
        // Sets up the issuer again, so that the fault of the case before is gone and the one
        // column changed next is the only wrong one.
        test::preparaEmitente(e.amb.pasta());
        gravaNfce({{QString::fromLatin1(caso.coluna), QString::fromUtf8(caso.valor)}});
        ListaItens l;
        preencheDaVenda(l, QStringLiteral("000010"));
        // Read after the settings and the list are in place, so a difference afterwards can only
        // come from the chain.
        const QList<QByteArray> antes = versoes();
        ASSERT_EQ(emite(l), Fim::Desfeita) << caso.coluna;
        EXPECT_EQ(versoes(), antes) << caso.coluna;
        const auto& m = e.amb.dialogos().mensagens.back();
        // For the wrong password the expected piece is "enha", which fits the word with a capital
        // or a small first letter.
        EXPECT_TRUE(m.texto.contains(QString::fromUtf8(caso.mensagem))) << m.texto.toStdString();
        EXPECT_EQ(m.titulo, QStringLiteral("Erro"));
        EXPECT_FALSE(m.texto.contains(test::kSenhaA1));
        // Each case looks for the same number, 000001, since the case before must not have used
        // it.
        EXPECT_FALSE(nota(QStringLiteral("000001"))) << caso.coluna;
        EXPECT_EQ(conta(arq::cavoro58(), QStringLiteral("SELECT count(*) FROM GR")), 0);
    }
    EXPECT_TRUE(e.autoridade->pedidos().empty());
    // These stops come before the commit, so a rollback is enough and the hook for undoing a note
    // is not called.
    EXPECT_EQ(desfazimentos, 0);
}

TEST_F(Cadeia, NumeracaoParaAntesDoFimEUmaNotaCanceladaConta) {
    {
        Db db = Db::open(arq::cavoro56());
        // A cancelled note still holds its number: the next one is the highest on file plus one,
        // 41 + 1 = 42, whatever the status.
        db.insert(QStringLiteral("NF"), {{QStringLiteral("A1"), QStringLiteral("000041")}, {QStringLiteral("TP"), QStringLiteral("Cancelada")}});
    }
    EXPECT_EQ(proximaNota(), QStringLiteral("000042"));
    {
        Db db = Db::open(arq::cavoro56());
        // The next number would be 999999. The chain already refuses that one, so numbering ends
        // one short of what six digits could hold.
        db.insert(QStringLiteral("NF"), {{QStringLiteral("A1"), QStringLiteral("999998")}, {QStringLiteral("NNN"), QStringLiteral("135260000000001")}});
    }
    ListaItens l;
    preencheDaVenda(l, QStringLiteral("000010"));
    EXPECT_EQ(emite(l), Fim::NaoIniciada);
    EXPECT_TRUE(e.amb.dialogos().ultima().contains(QStringLiteral("chegou ao fim"))) << e.amb.dialogos().ultima().toStdString();
    // The two rows put in above and no third: the refusal comes before anything is written.
    EXPECT_EQ(conta(arq::cavoro56(), QStringLiteral("SELECT count(*) FROM NF")), 2);
    EXPECT_EQ(conta(arq::cavoro58(), QStringLiteral("SELECT count(*) FROM GR")), 0);
    EXPECT_TRUE(e.autoridade->pedidos().empty());
}

namespace {

// One note of the table: the sale (and settings) it starts from, and either what the authorised
// document must hold or the local refusal that stops it before numbering.
struct CasoNota {
    // Goes to SCOPED_TRACE, so that a failure inside the loop names its case.
    const char* nome;
    std::function<QString()> venda;               // prepares and saves the sale; its number
    const char* recusa;                           // nullptr: authorised; else part of the message
    std::function<void(const QByteArray&)> confere;  // the authorised document
    bool respTec = false;                         // the settings name a technical responsible
};

void contem(const QByteArray& x, std::initializer_list<const char*> pedacos) {
    // Prints the whole document on failure, because a missing piece is often there in a slightly
    // different form.
    for (const char* p : pedacos) EXPECT_TRUE(x.contains(p)) << p << "\n" << x.toStdString();
}

}  // namespace

TEST_F(Cadeia, TabelaDeNotasDasVendasSalvasContraAsRegrasDaSefaz) {
    using test::ItemVendido;
    using test::salvaVenda;
    {
        Db formas = Db::open(arq::cavoro10());
        // The card is registered once for the whole table; Dinheiro and FIADO are used without
        // being registered here.
        formas::gravaForma(formas, QStringLiteral("Cartão de Crédito"), QStringLiteral("Caixa"));
    }
    const QString dinheiro = QStringLiteral("Dinheiro");
    // The sales are only functions at this point. They run inside the loop, after the issuer has
    // been set up again, so a case can change settings without affecting the next. Products added
    // by a case stay, which is why they have codes of their own.
    const CasoNota casos[] = {
        {"fractional quantities and prices below a cent",
         [&] {
             // 0,3333 x 2,999 = 0,9995667 rounds to 1,00, and 1000 x 0,0049 is 4,90. Rounding the
             // unit price to cents first would turn the second item into 0,00.
             return salvaVenda({{QStringLiteral("000003"), QStringLiteral("Queijo"), QStringLiteral("0,3333"), QStringLiteral("2,999")},
                                {QStringLiteral("000001"), QStringLiteral("Bala"), QStringLiteral("1000"), QStringLiteral("0,0049")}},
                               {{dinheiro, QStringLiteral("5,90")}});
         },
         nullptr,
         [](const QByteArray& x) {
             contem(x, {"<qCom>0.3333</qCom><vUnCom>2.999</vUnCom><vProd>1.00</vProd>",
                        "<qCom>1000</qCom><vUnCom>0.0049</vUnCom><vProd>4.90</vProd>", "<vNF>5.90</vNF>",
                        "<detPag><tPag>01</tPag><vPag>5.90</vPag></detPag>"});
         }},
        {"10 % discount on three items",
         [&] {
             // The items add up to 16,67; 10 % of that is 1,667, rounded to 1,67, which leaves the
             // 15,00 paid.
             return salvaVenda({{QStringLiteral("000001"), QStringLiteral("Pão"), QStringLiteral("1"), QStringLiteral("10,00")},
                                {QStringLiteral("000002"), QStringLiteral("Suco"), QStringLiteral("1"), QStringLiteral("3,33")},
                                {QStringLiteral("000003"), QStringLiteral("Queijo"), QStringLiteral("1"), QStringLiteral("3,34")}},
                               {{dinheiro, QStringLiteral("15,00")}}, QStringLiteral("10%"));
         },
         nullptr,
         [](const QByteArray& x) {
             // 1,67 in proportion to 10,00 / 3,33 / 3,34 in the order sold: 1,0018 / 0,3336 / 0,3346;
             // the cent left over goes to the largest remainder.
             contem(x, {"<vUnTrib>10</vUnTrib><vDesc>1.00</vDesc>", "<vUnTrib>3.33</vUnTrib><vDesc>0.33</vDesc>",
                        "<vUnTrib>3.34</vUnTrib><vDesc>0.34</vDesc>",
                        "<vProd>16.67</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>1.67</vDesc>", "<vNF>15.00</vNF>",
                        "<vPag>15.00</vPag>"});
         }},
        {"discount and approximate tax",
         [&] {
             // Product 1 has the rates 4.20 + 13.50; product 2 none.
             return salvaVenda({{QStringLiteral("000001"), QStringLiteral("Pão"), QStringLiteral("1"), QStringLiteral("10,00")},
                                {QStringLiteral("000002"), QStringLiteral("Suco"), QStringLiteral("1"), QStringLiteral("10,00")}},
                               {{dinheiro, QStringLiteral("18,00")}}, QStringLiteral("10%"));
         },
         nullptr,
         [](const QByteArray& x) {
             // On the item's value after its discount: 9,00 x 17,70 % = 1,59 (not 10,00 x 17,70 % = 1,77).
             contem(x, {"<vDesc>1.00</vDesc><indTot>1</indTot></prod><imposto><vTotTrib>1.59</vTotTrib>",
                        "<vNF>18.00</vNF><vTotTrib>1.59</vTotTrib></ICMSTot>"});
         }},
        {"technical responsible of the software supplier",
         [&] {
             gravaNfce({{QStringLiteral("rtcnpj"), QStringLiteral("99.888.777/0001-00")},
                        {QStringLiteral("rtcontato"), QStringLiteral("Suporte da Revenda")},
                        {QStringLiteral("rtemail"), QStringLiteral("suporte@revenda.com.br")},
                        {QStringLiteral("rtfone"), QStringLiteral("(11) 4000-1234")}});
             return salvaVenda({{QStringLiteral("000001"), QStringLiteral("Pão"), QStringLiteral("1"), QStringLiteral("4,00")}},
                               {{dinheiro, QStringLiteral("4,00")}});
         },
         nullptr,
         [](const QByteArray& x) {
             // The settings hold the CNPJ and the telephone as typed, with punctuation; the XML
             // must carry digits only.
             contem(x, {"<infRespTec><CNPJ>99888777000100</CNPJ><xContato>Suporte da Revenda</xContato>"
                        "<email>suporte@revenda.com.br</email><fone>1140001234</fone></infRespTec>"});
         },
         true},
        {"technical-responsible CNPJ with a wrong check digit",
         [&] {
             // The number of the case before except for its check digits, 66 where 00 is right, so
             // a test of the length alone would let it through.
             gravaNfce({{QStringLiteral("rtcnpj"), QStringLiteral("99.888.777/0001-66")},
                        {QStringLiteral("rtcontato"), QStringLiteral("Suporte da Revenda")},
                        {QStringLiteral("rtemail"), QStringLiteral("suporte@revenda.com.br")},
                        {QStringLiteral("rtfone"), QStringLiteral("(11) 4000-1234")}});
             return salvaVenda({{QStringLiteral("000001"), QStringLiteral("Pão"), QStringLiteral("1"), QStringLiteral("4,00")}},
                               {{dinheiro, QStringLiteral("4,00")}});
         },
         "O CNPJ do responsável técnico nas configurações da NFC-e (\"99.888.777/0001-66\") não é válido", nullptr},
        {"Dinheiro and a card with change",
         [&] {
             // The sale is 30,00. Card 20,00 and cash 50,00 make 70,00, so 40,00 is change; the
             // note lists the full amounts and the change, not the net cash.
             return salvaVenda({{QStringLiteral("000001"), QStringLiteral("Pão"), QStringLiteral("3"), QStringLiteral("10,00")}},
                               {{QStringLiteral("Cartão de Crédito"), QStringLiteral("20,00")}, {dinheiro, QStringLiteral("50,00")}});
         },
         nullptr,
         [](const QByteArray& x) {
             // A card payment needs the card group, or the authority answers 391; the cash payment
             // goes without it.
             contem(x, {"<detPag><tPag>03</tPag><vPag>20.00</vPag><card><tpIntegra>2</tpIntegra></card></detPag>",
                        "<detPag><tPag>01</tPag><vPag>50.00</vPag></detPag><vTroco>40.00</vTroco>", "<vNF>30.00</vNF>"});
         }},
        {"FIADO",
         [&] {
             // A sale on credit to a named customer is written as payment type 05, store credit.
             return salvaVenda({{QStringLiteral("000002"), QStringLiteral("Suco"), QStringLiteral("2"), QStringLiteral("7,50")}},
                               {{QStringLiteral("FIADO"), QStringLiteral("15,00")}}, {}, QStringLiteral("João da Silva"));
         },
         nullptr, [](const QByteArray& x) { contem(x, {"<detPag><tPag>05</tPag><vPag>15.00</vPag></detPag>"}); }},
        {"CSC identifier 2",
         [&] {
             // Identifier and CSC are changed together, since the authority recomputes the hash
             // with the CSC it keeps under that identifier. The leading zeros of 000002 must not
             // reach the QR code.
             gravaNfce({{QStringLiteral("tk"), QStringLiteral("000002")}, {QStringLiteral("nrcsc"), test::kCsc2}});
             return salvaVenda({{QStringLiteral("000001"), QStringLiteral("Pão"), QStringLiteral("1"), QStringLiteral("4,00")}},
                               {{dinheiro, QStringLiteral("4,00")}});
         },
         nullptr,
         [](const QByteArray& x) { EXPECT_TRUE(QString::fromUtf8(x).contains(QRegularExpression(QStringLiteral("\\|2\\|2\\|2\\|[0-9A-F]{40}</qrCode>")))); }},
        {"NCM 22",
         [&] {
             // Two digits are refused here, whereas 00 in the next case is taken, being the value
             // for a line that is not goods.
             test::gravaProduto(QStringLiteral("000004"), QStringLiteral("22"));
             return salvaVenda({{QStringLiteral("000004"), QStringLiteral("Água"), QStringLiteral("1"), QStringLiteral("2,00")}},
                               {{dinheiro, QStringLiteral("2,00")}});
         },
         "O produto Água (código 000004) está com o NCM \"22\"", nullptr},
        {"NCM 00 on a line that is not goods",
         [&] {
             test::gravaProduto(QStringLiteral("000005"), QStringLiteral("00"));
             return salvaVenda({{QStringLiteral("000005"), QStringLiteral("Taxa de embalagem"), QStringLiteral("1"), QStringLiteral("1,50")},
                                {QStringLiteral("000001"), QStringLiteral("Pão"), QStringLiteral("1"), QStringLiteral("4,00")}},
                               {{dinheiro, QStringLiteral("5,50")}});
         },
         nullptr, [](const QByteArray& x) { contem(x, {"<NCM>00</NCM>", "<NCM>19052090</NCM>"}); }},
        {"empty NCM",
         [&] {
             test::gravaProduto(QStringLiteral("000006"), QString());
             return salvaVenda({{QStringLiteral("000006"), QStringLiteral("Bolo"), QStringLiteral("1"), QStringLiteral("9,00")}},
                               {{dinheiro, QStringLiteral("9,00")}});
         },
         "O produto Bolo (código 000006) está sem NCM", nullptr},
        {"series 889",
         [&] {
             // 889 is the last series the chain takes; 890 in the case below is refused before
             // numbering.
             gravaNfce({{QStringLiteral("seri"), QStringLiteral("889")}});
             return salvaVenda({{QStringLiteral("000001"), QStringLiteral("Pão"), QStringLiteral("1"), QStringLiteral("4,00")}},
                               {{dinheiro, QStringLiteral("4,00")}});
         },
         nullptr, [](const QByteArray& x) { contem(x, {"<serie>889</serie>"}); }},
        {"series 890",
         [&] {
             gravaNfce({{QStringLiteral("seri"), QStringLiteral("890")}});
             return salvaVenda({{QStringLiteral("000001"), QStringLiteral("Pão"), QStringLiteral("1"), QStringLiteral("4,00")}},
                               {{dinheiro, QStringLiteral("4,00")}});
         },
         "A série da NFC-e \"890\" não é aceita pela SEFAZ", nullptr},
        {"300 items",
         [&] {
             // 1,5 x 0,34 = 0,51 exactly, and 300 of them make 153,00, so no rounding clouds the
             // total. Finding item 300 shows that the long list was not cut short.
             std::vector<ItemVendido> itens;
             for (int i = 0; i < 300; ++i)
                 itens.push_back({QStringLiteral("000001"), QStringLiteral("Pão %1").arg(i + 1), QStringLiteral("1,5"), QStringLiteral("0,34")});
             return salvaVenda(itens, {{dinheiro, QStringLiteral("153,00")}});
         },
         nullptr, [](const QByteArray& x) { contem(x, {"<det nItem=\"300\">", "<vNF>153.00</vNF>"}); }},
    };
    int numero = 0;
    for (const CasoNota& caso : casos) {
        SCOPED_TRACE(caso.nome);
        test::preparaEmitente(e.amb.pasta());
        const QString venda = caso.venda();
        ListaItens l;
        preencheDaVenda(l, venda);
        // Both are read before the chain runs: a local refusal must send no request and leave the
        // next number as it was.
        const size_t pedidos = e.autoridade->pedidos().size();
        const QString proxima = proximaNota();
        std::unique_ptr<CadeiaNfce> c;
        const Fim fim = emite(l, nullptr, &c);
        if (caso.recusa) {
            // NaoIniciada means a stop before numbering, so unlike Desfeita there is no unit of
            // work to take back.
            EXPECT_EQ(fim, Fim::NaoIniciada);
            const auto& m = e.amb.dialogos().mensagens.back();
            EXPECT_TRUE(m.texto.contains(QString::fromUtf8(caso.recusa))) << m.texto.toStdString();
            EXPECT_EQ(m.titulo, QStringLiteral("Erro"));
            EXPECT_EQ(proximaNota(), proxima);
            EXPECT_EQ(e.autoridade->pedidos().size(), pedidos);
            continue;
        }
        ++numero;
        ASSERT_EQ(fim, Fim::Autorizada) << e.amb.dialogos().textos().join(u'|').toStdString() << "\n"
                                        << e.autoridade->recusas().join(u'|').toStdString();
        const QString proc = e.amb.arquivo(QStringLiteral("NFCE_autorizadas/NFCE_") + c->RNFE.left(44) + QStringLiteral(".xml"));
        EXPECT_EQ(test::validaComXmllint(proc, test::schemasNFe() + QStringLiteral("/procNFe_v4.00.xsd")), QString());
        EXPECT_EQ(test::verificaAssinatura(proc, e.ca, QStringLiteral("infNFe")), QString());
        const QByteArray x = le(proc);
        // The group must be absent when the settings name nobody; setting up the issuer again for
        // each case is expected to clear the supplier of an earlier one.
        if (!caso.respTec) EXPECT_FALSE(x.contains("<infRespTec>"));  // no supplier identity in the settings
        caso.confere(x);
    }
    // Ten of the fourteen cases are authorised and four are refused locally. A case added to the
    // table changes this count.
    EXPECT_EQ(numero, 10);
    // None of the notes that left the chain was refused, so what this authority would turn down in
    // these sales is stopped locally.
    EXPECT_EQ(e.autoridade->recusas(), QStringList());
}

namespace {

// One item of an authorised note, as written.
struct ItemEscrito {
    // Position in the note, counted over the written items and not over the lines of the sale.
    int nItem = 0;
    Money vProd, vDesc, vTotTrib;
};
std::vector<ItemEscrito> itensEscritos(const QByteArray& x) {
    // The lazy match ends at the first closing tag, so two items do not fall into one match. The
    // dot does not match a line break, which is no hindrance because the signed notes have none.
    static const QRegularExpression det(QStringLiteral("<det nItem=\"(\\d+)\">(.*?)</det>"));
    // A value left out (a zero discount or tax) is zero; one that is no number shows as -999.
    auto valor = [](const QString& bloco, const char* nome) {
        const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(nome)));
        // An amount of -999 fails the comparisons below, so unreadable text is not mistaken for a
        // value left out, which counts as zero.
        return Money::parsePoint(re.match(bloco).captured(1)).value_or(Money::fromInt(-999));
    };
    std::vector<ItemEscrito> itens;
    for (auto it = det.globalMatch(QString::fromUtf8(x)); it.hasNext();) {
        const auto m = it.next();
        itens.push_back({m.captured(1).toInt(), valor(m.captured(2), "vProd"), valor(m.captured(2), "vDesc"),
                         valor(m.captured(2), "vTotTrib")});
    }
    return itens;
}
Money totalEscrito(const QByteArray& x, const char* nome) {
    // Items use some of the same element names, so the search starts at ICMSTot, which comes after
    // them, and finds the totals of the note.
    const QRegularExpression re(QStringLiteral("<ICMSTot>.*<%1>([^<]*)</%1>").arg(QLatin1String(nome)));
    return Money::parsePoint(re.match(QString::fromUtf8(x)).captured(1)).value_or(Money::fromInt(-999));
}

}  // namespace

// A sale's discount shared over the note's items to the cent: each item's share between 0 and its
// value, the shares adding up to the discount, in notes the schema and the authority take; the
// items in the order sold, each one's approximate tax rounded once.
TEST_F(Cadeia, DescontoRepartidoAoCentavoNosItensNaOrdemDaVenda) {
    using test::ItemVendido;
    const QString dinheiro = QStringLiteral("Dinheiro");
    // Lines alike but for the name, of a product without tax rates, so that only the sharing of
    // the discount is at work.
    auto iguais = [](int n, const QString& preco) {
        std::vector<ItemVendido> v;
        for (int i = 0; i < n; ++i) v.push_back({QStringLiteral("000002"), QStringLiteral("Suco %1").arg(i + 1), QStringLiteral("1"), preco});
        return v;
    };
    // 9 x 1,00 + 0,01 = 9,01, less 0,05 is 8,96. The small line's exact share is 0,05 x 0,01 /
    // 9,01, about 0,00006, the smallest remainder of all, so it gets none of the five cents.
    std::vector<ItemVendido> noveEUm = iguais(9, QStringLiteral("1,00"));
    noveEUm.push_back({QStringLiteral("000003"), QStringLiteral("Bala"), QStringLiteral("1"), QStringLiteral("0,01")});
    struct Caso {
        const char* nome;
        std::vector<ItemVendido> itens;
        // An empty desconto is a sale without a discount. An empty pago is a sale without a
        // payment, as when the discount takes the whole price.
        QString desconto, pago;
        std::vector<const char*> vProd, vDesc;  // per item as sold (the note's items)
        const char* vTotTrib = nullptr;         // the note's approximate tax, where the items have rates
    };
    // Shares are cut down to the cent, and the cents left over go to the largest remainders, equal
    // ones in the order sold. Ten lines of 0,25 with 0,05 off have 0,005 each: all are cut to 0,
    // and the five cents go to the first five. With 33,33 + 33,33 + 33,34 and 0,01 off, the third
    // line has the largest remainder and takes the cent.
    const Caso casos[] = {
        {"ten lines of 0,25 with 0,05 off", iguais(10, QStringLiteral("0,25")), QStringLiteral("0,05"), QStringLiteral("2,45"),
         {"0,25", "0,25", "0,25", "0,25", "0,25", "0,25", "0,25", "0,25", "0,25", "0,25"},
         {"0,01", "0,01", "0,01", "0,01", "0,01", "0", "0", "0", "0", "0"}},
        {"33,33 + 33,33 + 33,34 sold for 99,99",
         {{QStringLiteral("000002"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("33,33")},
          {QStringLiteral("000002"), QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("33,33")},
          {QStringLiteral("000002"), QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("33,34")}},
         QStringLiteral("0,01"), QStringLiteral("99,99"), {"33,33", "33,33", "33,34"}, {"0", "0", "0,01"}},
        {"a discount equal to the whole sale",
         {{QStringLiteral("000001"), QStringLiteral("Pão"), QStringLiteral("1"), QStringLiteral("10,00")},
          {QStringLiteral("000002"), QStringLiteral("Suco"), QStringLiteral("1"), QStringLiteral("2,50")}},
         QStringLiteral("12,50"), QString(), {"10,00", "2,50"}, {"10,00", "2,50"}, "0.00"},
        {"a line of 0,01 among lines of 1,00 sold for 8,96", noveEUm, QStringLiteral("0,05"), QStringLiteral("8,96"),
         {"1,00", "1,00", "1,00", "1,00", "1,00", "1,00", "1,00", "1,00", "1,00", "0,01"},
         {"0,01", "0,01", "0,01", "0,01", "0,01", "0", "0", "0", "0", "0"}},
        // The sale's 1,00 over 10,00 / 5,00 / 7,50 gives 0,45 / 0,22 / 0,33: the note takes the
        // products' 0,78; tax 9,55 x 17,70 % = 1,69035.
        {"a service line beside products",
         {{QStringLiteral("000001"), QStringLiteral("Pão"), QStringLiteral("1"), QStringLiteral("10,00")},
          {QStringLiteral("S000001"), QStringLiteral("Entrega"), QStringLiteral("1"), QStringLiteral("5,00")},
          {QStringLiteral("000002"), QStringLiteral("Suco"), QStringLiteral("1"), QStringLiteral("7,50")}},
         QStringLiteral("1,00"), QStringLiteral("21,50"), {"10,00", "7,50"}, {"0,45", "0,33"}, "1.69"},
        // The tax is the exact product rounded once: 11,61 x 17,70 % = 2,05497 and 0,48 x 17,70 % =
        // 0,08496, not 2,06 and 0,09.
        {"approximate tax rounded once",
         {{QStringLiteral("000001"), QStringLiteral("Bolo"), QStringLiteral("1"), QStringLiteral("11,61")},
          {QStringLiteral("000001"), QStringLiteral("Pão"), QStringLiteral("1"), QStringLiteral("0,48")}},
         QString(), QStringLiteral("12,09"), {"11,61", "0,48"}, {"0", "0"}, "2.13"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        test::preparaEmitente(e.amb.pasta());
        std::vector<test::PagamentoVendido> pagos;
        if (!caso.pago.isEmpty()) pagos.push_back({dinheiro, caso.pago});
        const QString venda = test::salvaVenda(caso.itens, pagos, caso.desconto);
        ListaItens l;
        preencheDaVenda(l, venda);
        std::unique_ptr<CadeiaNfce> c;
        ASSERT_EQ(emite(l, nullptr, &c), Fim::Autorizada) << e.amb.dialogos().textos().join(u'|').toStdString() << "\n"
                                                          << e.autoridade->recusas().join(u'|').toStdString();
        const QString proc = e.amb.arquivo(QStringLiteral("NFCE_autorizadas/NFCE_") + c->RNFE.left(44) + QStringLiteral(".xml"));
        EXPECT_EQ(test::validaComXmllint(proc, test::schemasNFe() + QStringLiteral("/procNFe_v4.00.xsd")), QString());
        const QByteArray x = le(proc);
        const std::vector<ItemEscrito> itens = itensEscritos(x);
        // Stops the test on a different count, because the expected values are read by the same
        // index below.
        ASSERT_EQ(itens.size(), caso.vProd.size());
        Money somaDesc, somaTrib;
        for (size_t i = 0; i < itens.size(); ++i) {
            SCOPED_TRACE(i + 1);
            // Written in the order sold, numbered without a gap where a service line stays off.
            EXPECT_EQ(itens[i].nItem, int(i + 1));
            EXPECT_EQ(itens[i].vProd, Money::fromText(QString::fromLatin1(caso.vProd[i])));
            EXPECT_EQ(itens[i].vDesc, Money::fromText(QString::fromLatin1(caso.vDesc[i])));
            // A negative share would raise the price of its item, which the authority refuses with
            // 225, and a share above the item's value would make the item itself negative.
            EXPECT_GE(itens[i].vDesc, Money());
            EXPECT_LE(itens[i].vDesc, itens[i].vProd);
            somaDesc += itens[i].vDesc;
            somaTrib += itens[i].vTotTrib;
        }
        EXPECT_EQ(somaDesc, totalEscrito(x, "vDesc"));
        // In the sale with a service line this is 17,50 - 0,78 = 16,72. The 0,22 that falls on the
        // service stays out, so somaDesc is below the sale's discount of 1,00 there.
        EXPECT_EQ(totalEscrito(x, "vNF"), totalEscrito(x, "vProd") - somaDesc);
        if (caso.vTotTrib) {
            EXPECT_EQ(totalEscrito(x, "vTotTrib"), *Money::parsePoint(QString::fromLatin1(caso.vTotTrib)));
            // The total is the sum of the rounded items and not the rounded tax of the total: 2,05
            // + 0,08 = 2,13, where 12,09 x 17,70 % = 2,13993 would give 2,14.
            EXPECT_EQ(somaTrib, totalEscrito(x, "vTotTrib"));
        }
    }
    EXPECT_EQ(e.autoridade->recusas(), QStringList());
}

TEST_F(Cadeia, RecusaDaSefazMostraOMotivoEGuardaANota) {
    // The authority does not know the CSC that the settings give as identifier 2.
    e.autoridade->cscs.remove(QStringLiteral("2"));
    // Identifier and CSC are well formed, so the local checks have nothing against them; only the
    // authority can tell that it holds no such CSC. The note is therefore numbered, sent and then
    // refused.
    gravaNfce({{QStringLiteral("tk"), QStringLiteral("2")}, {QStringLiteral("nrcsc"), test::kCsc2}});
    ListaItens l;
    preencheDaVenda(l, QStringLiteral("000010"));
    std::unique_ptr<CadeiaNfce> c;
    ASSERT_EQ(emite(l, nullptr, &c), Fim::NaoAutorizada);
    EXPECT_EQ(e.amb.dialogos().ultima(), QStringLiteral("464 - Rejeicao: Codigo de Hash no QR-Code difere do calculado"));
    auto r = nota(QStringLiteral("000001"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text(QStringLiteral("ECF1")), QStringLiteral("464"));
    EXPECT_TRUE(r->text(QStringLiteral("NNN")).isEmpty());
    EXPECT_EQ(conta(arq::cavoro58(), QStringLiteral("SELECT count(*) FROM GR WHERE Codigo = '000001'")), 2);
    // The refused note keeps its row and its items, so its number is used up.
    EXPECT_EQ(proximaNota(), QStringLiteral("000002"));
}

TEST(AutoridadeFiscal, RegrasDeValorRecusamComOCodigoDaSefaz) {
    // A valid note (three items of 2,5 x 0,20, paid 1,50 in cash) and one fault at a time.
    nfe::DocumentoNFe d;
    // The rules are tried on the model's XML directly and unsigned: they look at values and at the
    // QR hash, and neither the server nor the chain is involved.
    test::preencheNota(d);
    const QByteArray base = d.xml();
    ASSERT_FALSE(base.isEmpty()) << d.erro().toStdString();
    // Takes the note by value and adds the QR group before the closing tag, leaving base as it was
    // for the next use. The key stays that of d; id and csc are given separately so that they can
    // be made to disagree.
    auto comQr = [&](QByteArray x, int id, const QString& csc) {
        nfe::EnderecosNFCe e;
        const QString qr = nfe::textoQrCode(e.enderecoQrCode(35, 2), d.chave(), 2, id, csc);
        return x.replace("</NFe>", "<infNFeSupl><qrCode>" + qr.toUtf8() + "</qrCode><urlChave>x</urlChave></infNFeSupl></NFe>");
    };
    const QHash<QString, QString> cscs{{QStringLiteral("1"), test::kCsc}, {QStringLiteral("2"), test::kCsc2}};
    const QByteArray boa = comQr(base, 1, test::kCsc);
    // The unspoilt note must pass under either identifier; otherwise the refusals below could come
    // from something other than the planted fault.
    EXPECT_EQ(test::regrasDaNota(boa, cscs), QString());
    EXPECT_EQ(test::regrasDaNota(comQr(base, 2, test::kCsc2), cscs), QString());
    // The wrong values are chosen against the note's own figures. 2,5 x 0,21 = 0,525 is not the
    // item's 0,50. 1,00 paid is below the total of 1,50 (865); 2,00 paid leaves 0,50 over, refused
    // without change (866) and with 0,40 as change (869). The numeric code is refused both when it
    // equals the note number, 42, and when it is the sequence 12345678.
    struct Caso {
        const char* de;
        const char* para;
        int codigo;
    } casos[] = {
        {"<serie>1</serie>", "<serie>890</serie>", 266},
        {"<cNF>00000012</cNF>", "<cNF>00000042</cNF>", 897},
        {"<cNF>00000012</cNF>", "<cNF>12345678</cNF>", 897},
        {"<NCM>19052090</NCM>", "<NCM>22</NCM>", 777},
        {"<vUnCom>0.2</vUnCom>", "<vUnCom>0.21</vUnCom>", 629},
        {"<vUnTrib>0.2</vUnTrib>", "<vUnTrib>0.19</vUnTrib>", 630},
        {"<ICMSTot><vBC>0.00</vBC>", "<ICMSTot><vBC>1.00</vBC>", 531},
        {"<vProd>1.50</vProd>", "<vProd>1.49</vProd>", 564},
        {"<vNF>1.50</vNF>", "<vNF>1.60</vNF>", 610},
        {"<tPag>01</tPag>", "<tPag>03</tPag>", 391},
        {"<vPag>1.50</vPag>", "<vPag>1.00</vPag>", 865},
        {"<vPag>1.50</vPag>", "<vPag>2.00</vPag>", 866},
        {"<vPag>1.50</vPag></detPag>", "<vPag>2.00</vPag></detPag><vTroco>0.40</vTroco>", 869},
        {"<CNPJ>99888777000100</CNPJ>", "<CNPJ>99888777000166</CNPJ>", 973},
        {"<vTotTrib>0.07</vTotTrib>", "<vTotTrib>0.08</vTotTrib>", 685},
        {"<det nItem=\"3\">", "<det nItem=\"4\">", 927},
        // A negative discount on an item is outside the layout, whatever the totals say.
        {"<vUnTrib>0.2</vUnTrib><indTot>1</indTot>", "<vUnTrib>0.2</vUnTrib><vDesc>-0.04</vDesc><indTot>1</indTot>", 225},
    };
    for (const auto& c : casos) {
        QByteArray x = boa;
        // A text that is not in the note would leave it unchanged, and the case would then fail
        // without saying why.
        ASSERT_TRUE(x.contains(c.de)) << c.de;
        // replace changes each occurrence. For the tax this raises the three items to 0,08,
        // together 0,24, against a total that stays at 0,21, hence 685.
        x.replace(c.de, c.para);
        // The answer has the form "code|reason"; including the bar compares the whole code and not
        // just its beginning.
        EXPECT_TRUE(test::regrasDaNota(x, cscs).startsWith(QString::number(c.codigo) + u'|')) << c.para << " gave "
                                                                                               << test::regrasDaNota(x, cscs).toStdString();
    }
    // The QR code hashed with the CSC of identifier 2 under identifier 1, or an identifier unknown.
    EXPECT_TRUE(test::regrasDaNota(comQr(base, 1, test::kCsc2), cscs).startsWith(QStringLiteral("464|")));
    // A known CSC does not help when its identifier has none on file: 3 is not in cscs. Both
    // situations give the same code.
    EXPECT_TRUE(test::regrasDaNota(comQr(base, 3, test::kCsc), cscs).startsWith(QStringLiteral("464|")));
}
