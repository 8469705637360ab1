/*
 * Drives the company form, the user editor and the user list by filling widgets, clicking and
 * sending events, then checks the dialogs shown and the rows left in the data files. Formularios
 * gives a test its fresh folder, scripted dialogs and harmless outputs, and unloads the forms at
 * the end, because form<T>() returns the instance already loaded. Yes/No answers go into respostas
 * and typed ones into entradas before the action that asks. Messages pile up until a test clears
 * them, so the checks on their number depend on the clear() calls between steps.
 */
#include "fiscal/arquivos.h"
#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "common/avisos.h"
#include "common/db.h"
#include "common/ui/procedures.h"
#include "common/programfolder.h"
#include "common/ui/rights.h"
#include "orders/arquivos.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "settings/administrador.h"
#include "settings/arquivos.h"
#include "settings/configuracoes.h"
#include "settings/empresa.h"
#include "settings/empresa_regras.h"
#include "settings/usuarios.h"
#include "settings/usuarios_grava.h"
#include "settings/usuarios_inicial.h"
#include "shell/inicio.h"
#include "shell/inicio_regras.h"
#include "common/ui/saidas.h"
#include "stock/arquivos.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// Forms of this area on a fresh folder; every program-wide form unloaded at the end.
struct Formularios {
    // Declared first and therefore destroyed last: the destructor body unloads the forms while
    // their folder and dialogs still exist.
    test::Ambiente amb;
    int encerramentos = 0;
    // Copies the file chooser in place before the test, so the destructor can put it back after a
    // test has replaced it.
    EscolheArquivo dialogo = escolheFoto();
    Formularios() {
        // None of the three callbacks acts on the machine: the first ignores its URL, the second
        // reports success, the third only counts. The last one captures this, so it must not
        // outlive the fixture.
        defineSaidas({[](const QUrl&) {}, [](const QString&, const QStringList&) { return true; }, [this] { ++encerramentos; }});
        // A fixed day/month/year form keeps the expected dates independent of the machine's
        // locale.
        injetaDataCurta([](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); });
    }
    ~Formularios() {
        descarrega<empresa>();
        descarrega<usuarios_grava>();
        descarrega<usuarios_inicial>();
        descarrega<inicio>();
        // Deletions asked for with deleteLater wait for an event loop, and none runs here. This
        // carries them out now, before the folder and the callbacks go away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Drops the callback that points into this object.
        defineSaidas({});
        injetaDataCurta({});
        escolheFoto() = dialogo;
    }
    test::ScriptedDialogs& d() { return amb.dialogos(); }
};

// Sends the focus-out event straight to the widget, so the form's handling on leaving a field runs
// without a visible window or real focus. sendEvent returns only after the event was handled, so
// the new text can be checked on the next line and the event may live on the stack.
void sai(QWidget* w, Qt::FocusReason motivo = Qt::TabFocusReason) {
    QFocusEvent e(QEvent::FocusOut, motivo);
    QCoreApplication::sendEvent(w, &e);
}

// Works for the data files whose table is called cada; cavoro1 and the NF table of cavoro56 need
// their own queries.
int linhas(const FileLayout& f) {
    Db db = Db::open(f);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toInt();
}

}  // namespace

// The number of digits decides the form: 14 give a CNPJ, 11 a CPF, and 12 give nullopt. Punctuated
// input comes back the same, so leaving a field twice does no harm, and an empty entry is accepted
// as empty.
TEST(Empresa, DocumentNumberRule) {
    struct Caso { QString entrada; std::optional<QString> saida; } casos[] = {
        {QStringLiteral("12345678000195"), QStringLiteral("12.345.678/0001-95")},
        {QStringLiteral("12.345.678/0001-95"), QStringLiteral("12.345.678/0001-95")},
        {QStringLiteral("12345678909"), QStringLiteral("123.456.789-09")},
        {QStringLiteral("123.456.789-09"), QStringLiteral("123.456.789-09")},
        {QStringLiteral("123456789012"), std::nullopt},
        {QString(), QString()},
    };
    for (const Caso& c : casos) EXPECT_EQ(formataCnpjCpf(c.entrada), c.saida) << c.entrada.toStdString();
}

TEST(Empresa, LoadsBothRowsAndSavesEveryColumn) {
    Formularios f;
    gravaEmpresa({{QStringLiteral("nome"), QStringLiteral("Loja Antiga")}, {QStringLiteral("x15"), QStringLiteral("tok-123")},
                  {QStringLiteral("x12"), QStringLiteral("senhaApp")}, {QStringLiteral("S3"), QStringLiteral("site fone")},
                  {QStringLiteral("x21"), QStringLiteral("rodapé")}, {QStringLiteral("Check2"), QStringLiteral("0")}});
    gravaNfce({{QStringLiteral("sid"), QStringLiteral("certpass")}, {QStringLiteral("seri"), QStringLiteral("1")},
               {QStringLiteral("cep"), QStringLiteral("01001-000")}});
    {
        Db db = Db::open(arq::cavoro56());
        // The next number shown is 41 + 1 = 42, padded to six digits. The smaller number is
        // inserted second, so a rule that took the latest row would show 000008 and fail.
        db.insert(QStringLiteral("NF"), {{QStringLiteral("A1"), QStringLiteral("000041")}});
        db.insert(QStringLiteral("NF"), {{QStringLiteral("A1"), QStringLiteral("000007")}});
    }
    // Loaded before the save so that the test can see its title take the new name.
    inicio& w = form<inicio>();
    // The form reads the records when it is loaded, so every row it should show has to be written
    // before this line.
    empresa& e = form<empresa>();
    EXPECT_EQ(e.nf->text(), QStringLiteral("000042"));
    EXPECT_EQ(e.X1->text(), QStringLiteral("Loja Antiga"));
    EXPECT_EQ(e.nome->text(), QStringLiteral("Loja Antiga"));
    EXPECT_EQ(e.X15->text(), QStringLiteral("tok-123"));
    // Password mode hides the characters on screen only; text() still returns the opened token, as
    // checked above.
    EXPECT_EQ(e.X15->echoMode(), QLineEdit::Password);
    EXPECT_EQ(e.sid->text(), QStringLiteral("certpass"));
    EXPECT_EQ(e.CEP->text(), QStringLiteral("01001-000"));
    EXPECT_EQ(e.SSTab1->currentIndex(), 0);
    ASSERT_TRUE(defineCodigoAdministrador(QStringLiteral("1357")));  // sign-in on needs one

    e.X1->setText(QStringLiteral("Loja \"Nova\" d'Ávila"));
    sai(e.X1);
    // Leaving the field drops the double quotes and the apostrophe, not the accent. This cleaned
    // text is what gets saved.
    EXPECT_EQ(e.X1->text(), QStringLiteral("Loja Nova dÁvila"));
    e.x2->setText(QStringLiteral("(13) 3222-1111"));
    e.X3->setText(QStringLiteral("12345678000195"));
    sai(e.X3);
    EXPECT_EQ(e.X3->text(), QStringLiteral("12.345.678/0001-95"));
    e.X4->setText(QStringLiteral("Rua A"));
    e.X6->setText(QStringLiteral("Centro"));
    e.x14->setText(QStringLiteral("123.456"));
    e.Check2->setChecked(true);
    e.nrcsc->setText(QStringLiteral("CSC-NOVO-999"));
    // A series the authority does not take for an NFC-e is refused before anything is written.
    e.seri->setText(QStringLiteral("890"));
    e.grava();
    ASSERT_EQ(f.d().mensagens.size(), 1u);
    EXPECT_EQ(f.d().ultima(), kMsgSerieNfce);
    // The form brings the tab with the offending field to the front.
    EXPECT_EQ(e.SSTab1->currentWidget(), e.seri->parentWidget());
    // The company record is untouched as well, so the checks on both records come before the first
    // write.
    EXPECT_NE(leEmpresa()[QStringLiteral("nome")], QStringLiteral("Loja Nova dÁvila"));
    f.d().mensagens.clear();
    e.seri->setText(QStringLiteral("889"));
    e.tk->setText(QStringLiteral("000002"));
    e.rtcontato->setText(QStringLiteral("Suporte da Revenda"));
    e.rtemail->setText(QStringLiteral("suporte@revenda.com.br"));
    e.rtfone->setText(QStringLiteral("(11) 4000-1234"));
    // A technical-responsible CNPJ with a wrong check digit is refused as well (the authority
    // refuses every note that carries it).
    e.rtcnpj->setText(QStringLiteral("99.888.777/0001-66"));
    e.grava();
    ASSERT_EQ(f.d().mensagens.size(), 1u);
    EXPECT_EQ(f.d().ultima(), kMsgCnpjResponsavel);
    EXPECT_EQ(e.SSTab1->currentWidget(), e.rtcnpj->parentWidget());
    // The whole number is left selected, ready to be typed over.
    EXPECT_EQ(e.rtcnpj->selectedText(), e.rtcnpj->text());
    EXPECT_NE(leEmpresa()[QStringLiteral("nome")], QStringLiteral("Loja Nova dÁvila"));
    f.d().mensagens.clear();
    // The digits 998887770001 times the weights 5 4 3 2 9 8 7 6 5 4 3 2 add up to 342. 342 mod 11
    // is 1, and a remainder below 2 gives the digit 0. The second digit, with weights starting at
    // 6, also reaches 342 and gives 0, so 00 passes where 66 did not.
    e.rtcnpj->setText(QStringLiteral("99.888.777/0001-00"));
    e.grava();
    // The reminder about the sign-in option comes first, the success message last.
    ASSERT_EQ(f.d().mensagens.size(), 2u);
    EXPECT_EQ(f.d().mensagens[0].texto,
              QStringLiteral("AVISO IMPORTANTE:\r\nA opção pedir senha foi marcada. \r\nÉ preciso cadastrar um usuário com "
                             "senha e permissão completa para conseguir acessar o software."));
    EXPECT_EQ(f.d().ultima(), QStringLiteral("Operação realizada com sucesso."));
    // The main form was already open, so the save itself has to refresh its title.
    EXPECT_EQ(w.nome->text(), QStringLiteral("Loja Nova dÁvila"));
    EXPECT_EQ(e.N2->text(), QStringLiteral("N"));

    const Registro r = leEmpresa();
    EXPECT_EQ(r[QStringLiteral("nome")], QStringLiteral("Loja Nova dÁvila"));
    EXPECT_EQ(r[QStringLiteral("x2")], QStringLiteral("(13) 3222-1111"));
    EXPECT_EQ(r[QStringLiteral("Check2")], QStringLiteral("1"));
    // The row held "rodapé" before: this save empties the column, unlike S3 below, which it leaves
    // alone.
    EXPECT_EQ(r[QStringLiteral("x21")], QString());
    EXPECT_EQ(r[QStringLiteral("n3")], QStringLiteral("0"));
    EXPECT_EQ(r[QStringLiteral("S12")], QStringLiteral("N"));
    EXPECT_EQ(r[QStringLiteral("S3")], QStringLiteral("site fone"));  // not the form's: kept
    // The test never edits these two secrets, yet the form loads and saves around them. One
    // segredo() call giving the original text shows they were not encoded a second time.
    EXPECT_EQ(r.segredo(QStringLiteral("x12")), QStringLiteral("senhaApp"));
    EXPECT_EQ(r.segredo(QStringLiteral("x15")), QStringLiteral("tok-123"));
    EXPECT_NE(r[QStringLiteral("x15")], QStringLiteral("tok-123"));
    const Registro n = leNfce();
    // Company fields are repeated in the NFC-e record: X4 and X6 form the address, x2 the phone,
    // X1 the trade name and x14 the registration.
    EXPECT_EQ(n[QStringLiteral("end")], QStringLiteral("Rua A  Centro"));  // empty number: two blanks
    EXPECT_EQ(n[QStringLiteral("fone")], QStringLiteral("(13) 3222-1111"));
    EXPECT_EQ(n[QStringLiteral("fanta")], QStringLiteral("Loja Nova dÁvila"));
    EXPECT_EQ(n[QStringLiteral("ie")], QStringLiteral("123.456"));
    EXPECT_EQ(n.segredo(QStringLiteral("nrcsc")), QStringLiteral("CSC-NOVO-999"));
    EXPECT_NE(n[QStringLiteral("nrcsc")], QStringLiteral("CSC-NOVO-999"));
    EXPECT_EQ(n.segredo(QStringLiteral("sid")), QStringLiteral("certpass"));
    EXPECT_EQ(n[QStringLiteral("seri")], QStringLiteral("889"));
    EXPECT_EQ(n.segredo(QStringLiteral("tk")), QStringLiteral("000002"));
    EXPECT_EQ(n[QStringLiteral("rtcnpj")], QStringLiteral("99.888.777/0001-00"));
    EXPECT_EQ(n[QStringLiteral("rtfone")], QStringLiteral("(11) 4000-1234"));
}

TEST(Empresa, RefusesAnEmptyNameAndAWrongDocument) {
    Formularios f;
    empresa& e = form<empresa>();
    e.X3->setText(QStringLiteral("123456789012"));
    sai(e.X3);
    EXPECT_EQ(f.d().ultima(), QStringLiteral("Verifique o CNPJ ou CPF digitado, a quantidade de dígitos esta errada."));
    // A wrong number of digits empties the field. That leaves no document behind to disturb the
    // save below.
    EXPECT_EQ(e.X3->text(), QString());
    f.d().mensagens.clear();
    e.X1->clear();
    // A marker: if the refused save had written anything, this city would turn up in the record at
    // the end.
    e.X7->setText(QStringLiteral("Santos"));
    e.grava();
    EXPECT_EQ(f.d().textos(), QStringList{QStringLiteral("O campo [Nome], não pode ficar em branco.")});
    EXPECT_EQ(leEmpresa()[QStringLiteral("x7")], QString());
}

TEST(Empresa, BankSlipAddressBesideItsTokenHttpsOnly) {
    Formularios f;
    // An address of an earlier version, in clear.
    gravaEnderecoServico(QStringLiteral("boleto"), QStringLiteral("http://boleto.antigo.com.br"));
    empresa& e = form<empresa>();
    // An old http address is shown as stored, not corrected or hidden on loading.
    EXPECT_EQ(e.enderecoBoleto->text(), QStringLiteral("http://boleto.antigo.com.br"));
    EXPECT_EQ(e.enderecoBoleto->parentWidget(), e.X15->parentWidget());
    e.X1->setText(QStringLiteral("Bazar"));
    // Only the name was edited, yet the old address still blocks the save: every save checks the
    // address, not just a change to it.
    e.grava();
    EXPECT_EQ(f.d().textos(), QStringList{kMsgEnderecoBoleto});
    EXPECT_EQ(e.SSTab1->currentWidget(), e.enderecoBoleto->parentWidget());
    // Neither the name nor the address may be written when one of them is refused.
    EXPECT_NE(leEmpresa()[QStringLiteral("nome")], QStringLiteral("Bazar"));
    f.d().mensagens.clear();
    e.enderecoBoleto->setText(QStringLiteral("https://boleto.novo.com.br"));
    e.grava();
    EXPECT_EQ(f.d().ultima(), QStringLiteral("Operação realizada com sucesso."));
    EXPECT_EQ(enderecoServico(QStringLiteral("boleto")), QStringLiteral("https://boleto.novo.com.br"));
    // Emptied, the default address is used again.
    e.enderecoBoleto->clear();
    e.grava();
    EXPECT_EQ(enderecoServico(QStringLiteral("boleto")), enderecoServicoPadrao(QStringLiteral("boleto")));
}

TEST(Empresa, EmptyNfceTableStillSavesTheRecord) {
    Formularios f;
    {
        Db db = Db::open(arq::cavoro55());
        // The row is removed before the form loads, so the form must also cope with an empty NFC-e
        // record.
        db.exec(QStringLiteral("DELETE FROM cada"));
    }
    empresa& e = form<empresa>();
    e.X1->setText(QStringLiteral("Bazar"));
    e.grava();
    EXPECT_EQ(f.d().ultima(), QStringLiteral("Operação realizada com sucesso."));
    EXPECT_EQ(leEmpresa()[QStringLiteral("nome")], QStringLiteral("Bazar"));
    // The save counts as a success without creating the missing row.
    EXPECT_EQ(linhas(arq::cavoro55()), 0);
}

TEST(Empresa, FailedNfceSaveSaysTheCompanyDataWereKept) {
    Formularios f;
    {
        // The trigger makes each UPDATE of cada fail with a text of its own. The company record
        // lives in another file and is written first, so it is already stored when the NFC-e part
        // fails.
        Db db = Db::open(arq::cavoro55());
        db.exec(QStringLiteral("CREATE TRIGGER falha BEFORE UPDATE ON cada BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
    }
    empresa& e = form<empresa>();
    e.X1->setText(QStringLiteral("Bazar"));
    e.grava();
    // One message only: the failure must not be followed by the success text.
    ASSERT_EQ(f.d().mensagens.size(), 1u);
    EXPECT_TRUE(f.d().ultima().startsWith(
        QStringLiteral("Os dados da empresa foram gravados, mas os dados da NFC-e não foram gravados.")))
        << f.d().ultima().toStdString();
    EXPECT_TRUE(f.d().ultima().contains(QStringLiteral("disco cheio")));
    EXPECT_EQ(leEmpresa()[QStringLiteral("nome")], QStringLiteral("Bazar"));
}

TEST(Empresa, FailedAddressSaveKeepsTheWholeRecordAsItWas) {
    Formularios f;
    empresa& e = form<empresa>();
    {
        Db db = Db::open(arq::cavoro1());
        // Created after the form has loaded, because reading an address for the first time can
        // itself insert its default row, which the trigger would abort.
        db.exec(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON enderecos BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
    }
    const QString antes = leEmpresa()[QStringLiteral("nome")];
    e.X1->setText(QStringLiteral("Bazar"));
    e.enderecoBoleto->setText(QStringLiteral("https://boleto.novo.com.br"));
    e.grava();
    ASSERT_EQ(f.d().mensagens.size(), 1u);
    EXPECT_TRUE(f.d().ultima().startsWith(QStringLiteral("Os dados não foram gravados."))) << f.d().ultima().toStdString();
    // Unlike an NFC-e failure, a failed address takes the company row back with it: either both
    // are stored or neither.
    EXPECT_EQ(leEmpresa()[QStringLiteral("nome")], antes);
}

TEST(Empresa, LogoIsCopiedThroughATemporaryName) {
    Formularios f;
    QDir().mkpath(f.amb.arquivo(QStringLiteral("fotos")));
    QDir().mkpath(f.amb.arquivo(QStringLiteral("origem")));
    // A product photo that happens to share the chosen file's name stays untouched.
    QFile produto(f.amb.arquivo(QStringLiteral("fotos/marca.jpg")));
    ASSERT_TRUE(produto.open(QIODevice::WriteOnly));
    produto.write("foto do produto");
    produto.close();
    // A real image, because the preview checked below has to be able to load it.
    QImage img(30, 30, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString escolhido = f.amb.arquivo(QStringLiteral("origem/marca.jpg"));
    ASSERT_TRUE(img.save(escolhido));

    empresa& e = form<empresa>();
    e.F1->setText(QStringLiteral("antigo.jpg"));
    escolheFoto() = [](const QString&, const QString&) -> std::optional<QString> { return std::nullopt; };  // cancelled: nothing changes
    e.escolheLogo();
    EXPECT_EQ(e.F1->text(), QStringLiteral("antigo.jpg"));

    escolheFoto() = [&](const QString&, const QString&) -> std::optional<QString> { return escolhido; };
    e.escolheLogo();
    EXPECT_TRUE(f.d().mensagens.empty());
    // The stored name is fixed, whatever the chosen file is called; this is what keeps marca.jpg
    // from being overwritten.
    EXPECT_EQ(e.F1->text(), QStringLiteral("logotipo.jpg"));
    EXPECT_FALSE(e.IMG1->pixmap().isNull());
    EXPECT_FALSE(QImage(f.amb.arquivo(QStringLiteral("fotos/logotipo.jpg"))).isNull());
    QFile p(f.amb.arquivo(QStringLiteral("fotos/marca.jpg")));
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    EXPECT_EQ(p.readAll(), QByteArray("foto do produto"));
    // The two files are marca.jpg and logotipo.jpg. Hidden files are counted too, so a temporary
    // copy left behind would make it three.
    EXPECT_EQ(QDir(f.amb.arquivo(QStringLiteral("fotos"))).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // The record takes the name only when saved.
    EXPECT_EQ(leEmpresa()[QStringLiteral("logo")], QString());

    // Exactly 1,000,000 bytes pass; one more is refused.
    const QString grande = f.amb.arquivo(QStringLiteral("origem/grande.jpg"));
    QFile g(grande);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // Not a picture at all, only 1,000,001 bytes, so the message about the size is what the form
    // must answer with.
    g.write(QByteArray(1000001, 'x'));
    g.close();
    escolheFoto() = [&](const QString&, const QString&) -> std::optional<QString> { return grande; };
    e.escolheLogo();
    EXPECT_EQ(f.d().ultima(), QStringLiteral("Atenção a foto não pode ser maior que 1 mb, verifique."));
    EXPECT_EQ(f.d().mensagens.back().icone, Icone::Exclamacao);
    // A refused file empties the logo name, while a cancelled choice keeps it.
    EXPECT_EQ(e.F1->text(), QString());
    // Cuts one byte from the same file. guardaLogo is called directly and accepts it, so the limit
    // itself is still allowed.
    ASSERT_TRUE(g.resize(1000000));
    EXPECT_EQ(guardaLogo(grande), ResultadoLogo::Gravado);

    e.tiraLogo();
    EXPECT_EQ(e.F1->text(), QString());
    EXPECT_TRUE(e.IMG1->pixmap().isNull());
}

TEST(Manutencao, EmptiesTheFilesOfEachButtonBehindTheCode) {
    Formularios f;
    // Puts one blank row into each of eight files. Calling it twice adds up, so a later count
    // shows whether a file was emptied in between.
    auto enche = [] {
        for (const FileLayout* l : {&arq::cavoro13(), &arq::cavoro14(), &arq::cavoro8(), &arq::cavoro7(), &arq::cavoro17(),
                                    &arq::cavoro24(), &arq::cavoro70x(), &arq::cavoro18()}) {
            Db db = Db::open(*l);
            db.insert(QStringLiteral("cada"), {});
        }
    };
    enche();
    ASSERT_TRUE(defineCodigoAdministrador(QStringLiteral("9090")));
    empresa& e = form<empresa>();
    // The counters that read these files are told they changed, or they stay stale.
    QStringList anunciados;
    // obs has to be a named object: a temporary would be destroyed at the end of the statement,
    // before any button is pressed. cavoro18 is watched to show that a file left alone is not
    // announced.
    const Observacao obs({QStringLiteral("cavoro17.Mdb"), QStringLiteral("cavoro14.Mdb"), QStringLiteral("cavoro18.Mdb")},
                         [&](const QString& a) { anunciados << a.toLower(); });

    // In order: no code, the code with a leading blank, the right code answered No, and the right
    // code answered Yes. Only the last one deletes.
    struct Caso { QString codigo; bool resposta; bool apaga; } casos[] = {
        {QString(), false, false}, {QStringLiteral(" 9090"), false, false}, {QStringLiteral("9090"), false, false},
        {QStringLiteral("9090"), true, true},
    };
    for (const Caso& c : casos) {
        f.d().mensagens.clear();
        e.SNN->setText(c.codigo);
        // An answer is queued only for the right code. A wrong one is refused before the question,
        // and its unused answer would be taken by the next case.
        if (c.codigo == QStringLiteral("9090")) f.d().respostas = {c.resposta};
        e.Command4->click();
        if (c.codigo != QStringLiteral("9090")) EXPECT_EQ(f.d().textos(), QStringList{QStringLiteral("Senha não autorizada.")});
        // The row put in by enche survives the three refused tries, so the same row serves every
        // case.
        EXPECT_EQ(linhas(arq::cavoro17()), c.apaga ? 0 : 1);
    }
    EXPECT_EQ(f.d().ultima(), QStringLiteral("Operação realizada."));
    EXPECT_TRUE(anunciados.contains(QStringLiteral("cavoro17.mdb")));
    EXPECT_TRUE(anunciados.contains(QStringLiteral("cavoro14.mdb")));
    EXPECT_FALSE(anunciados.contains(QStringLiteral("cavoro18.mdb")));
    // MOV. ESTOQUE also empties the sale items and the service orders, and nothing else.
    EXPECT_EQ(linhas(arq::cavoro13()), 0);
    EXPECT_EQ(linhas(arq::cavoro14()), 0);
    EXPECT_EQ(linhas(arq::cavoro24()), 1);
    EXPECT_EQ(linhas(arq::cavoro8()), 1);

    // Files left alone so far now hold two rows: cavoro24 and cavoro18 go from 1 to 2. cavoro13
    // was emptied and goes from 0 to 1.
    enche();
    f.d().respostas = {true};
    e.Command1->click();  // the code stays in its box
    EXPECT_EQ(linhas(arq::cavoro70x()), 0);
    EXPECT_EQ(linhas(arq::cavoro24()), 0);
    EXPECT_EQ(linhas(arq::cavoro13()), 0);
    // Both fillings are still there, so neither Command4 nor Command1 touched this file; Command10
    // below empties it.
    EXPECT_EQ(linhas(arq::cavoro18()), 2);  // the cash book keeps what the sales posted
    f.d().respostas = {true};
    e.Command10->click();
    EXPECT_EQ(linhas(arq::cavoro18()), 0);
}

TEST(UsuariosGrava, NewUserSavedWithTheWholeListAndSignsIn) {
    Formularios f;
    usuarios_grava& g = form<usuarios_grava>();
    // One row for each right and separator of the list; the same 87 appears below as the number of
    // database rows per user.
    EXPECT_EQ(g.Grid1->rowCount(), 87);
    // A whole CPF and a nine-digit mobile show without being cut.
    g.show();
    // Sizes are final only once the shown window has processed its layout events; measured
    // earlier, the widths below would mean nothing.
    QApplication::processEvents();
    // contentsRect leaves out the frame, and four more pixels are asked for beyond the text
    // itself.
    EXPECT_GE(g.Z5->contentsRect().width(), g.Z5->fontMetrics().horizontalAdvance(QStringLiteral("529.982.247-25")) + 4);
    EXPECT_GE(g.Z1->contentsRect().width(), g.Z1->fontMetrics().horizontalAdvance(QStringLiteral("(11) 98765-4321")) + 4);
    // The rights grid opens at its first row, the area column in sight, and the permission the
    // user switches is not cut off.
    EXPECT_EQ(g.Grid1->columnViewportPosition(0), 0);
    EXPECT_EQ(g.Grid1->rowViewportPosition(0), 0);
    // Left edge of the third column plus the width of its heading word must end inside the visible
    // area.
    EXPECT_LE(g.Grid1->columnViewportPosition(2) + g.Grid1->fontMetrics().horizontalAdvance(QStringLiteral("Permissão")),
              g.Grid1->viewport()->width());
    g.hide();
    EXPECT_EQ(g.Z7->text(), QStringLiteral("17/12/2026"));
    EXPECT_EQ(g.C1->text(), QStringLiteral("0"));

    g.grava();  // both empty: only the name message
    EXPECT_EQ(f.d().textos(), QStringList{QStringLiteral("O campo [Nome], não pode ficar em branco.")});
    f.d().mensagens.clear();
    g.A1->setText(QStringLiteral("Paula"));
    g.grava();
    EXPECT_EQ(f.d().textos(), QStringList{QStringLiteral("O campo [Status], não pode ficar em branco.")});
    // Neither refused save may leave rows behind.
    EXPECT_EQ(linhas(arq::cavoro5()), 0);

    f.d().mensagens.clear();
    g.a2->setEditText(QStringLiteral("Ativo"));
    // The apostrophe and the capital are there for the sign-in further down, which types "senha":
    // it is accepted only if the apostrophe is dropped and case does not matter.
    g.A3->setText(QStringLiteral("Se'nha"));
    g.Z5->setText(QStringLiteral("12345678909"));
    sai(g.Z5);
    EXPECT_EQ(g.Z5->text(), QStringLiteral("123.456.789-09"));
    g.alterna(0);  // ORÇAMENTO ACESSO -> NÃO
    g.alterna(4);  // a separator becomes SIM
    EXPECT_EQ(g.Grid1->texto(0, 2), QStringLiteral("NÃO"));
    // No keeps the saved user on screen, so the new code can be read from NR and the user saved
    // again.
    f.d().respostas = {false};
    g.grava();
    EXPECT_EQ(f.d().mensagens[0].texto, QStringLiteral("Operação realizada com sucesso."));
    EXPECT_EQ(f.d().ultima(), QStringLiteral("Deseja limpar a tela para um novo cadastro?"));
    EXPECT_EQ(g.NR->text(), QStringLiteral("000001"));

    Db db = Db::open(arq::cavoro5());
    // A user is stored as one row per line of the grid, with name, hash and documents repeated in
    // each.
    EXPECT_EQ(linhas(arq::cavoro5()), 87);
    // All rows must carry the same hash; one computed separately for each row could differ from
    // the others.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT a3) FROM cada")).toInt(), 1);
    // ordem counts from 1 and the grid from 0, so the switched grid row 4 is ordem 5.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT permissao FROM cada WHERE ordem = 5")).toString(), QStringLiteral("SIM"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT z5 FROM cada LIMIT 1")).toString(), QStringLiteral("123.456.789-09"));
    // The apostrophe is dropped as sign-in drops it: the user can sign in.
    EXPECT_EQ(confereEntrada(QStringLiteral("paula"), QStringLiteral("senha")).situacao, Entrada::Aceita);

    // Saving again without a new password keeps the hash; Yes clears the form.
    const QString hash = db.scalar(QStringLiteral("SELECT a3 FROM cada LIMIT 1")).toString();
    // Only the phone changes and no password is typed again; an empty password box must mean "keep
    // it" and not "store an empty one".
    g.Z1->setText(QStringLiteral("3333-0000"));
    f.d().respostas = {true};
    g.grava();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT a3 FROM cada WHERE cd = '000001' LIMIT 1")).toString(), hash);
    // Still 87 and not 174: saving an existing code replaces its rows.
    EXPECT_EQ(linhas(arq::cavoro5()), 87);
    EXPECT_EQ(g.NR->text(), QString());
    EXPECT_EQ(g.A1->text(), QString());
    // Row 0 was saved as NÃO, so SIM shows that clearing the form also resets the rights.
    EXPECT_EQ(g.Grid1->texto(0, 2), QStringLiteral("SIM"));
    EXPECT_EQ(g.Grid1->rowCount(), 87);
}

TEST(UsuariosGrava, RightsAndOwnRecordRefresh) {
    Formularios f;
    Usuario u;
    u.a1 = QStringLiteral("Chefe");
    // u is reused for both users, so Caixa gets the same hash; the name and the rights differ.
    u.a3 = hashSenhaUsuario(QStringLiteral("x"));
    const QString chefe = gravaUsuario(u, listaDireitos());
    u.a1 = QStringLiteral("Caixa");
    std::vector<Direito> semGravar = listaDireitos();
    // Takes away one single right, so the refusal below can have no other cause.
    for (Direito& d : semGravar)
        if (d.modulo == QStringLiteral("USUÁRIOS") && d.operacao == QStringLiteral("GRAVAR")) d.permissao = QStringLiteral("NÃO");
    const QString caixa = gravaUsuario(u, semGravar);

    Sessao& s = Sessao::atual();
    // Signs in by hand: name, code and rights are three separate settings and must belong to the
    // same user.
    s.defineUsuario(QStringLiteral("Caixa"));
    s.defineCodigo(caixa);
    s.preencheGrade(semGravar);
    usuarios_grava& g = form<usuarios_grava>();
    g.grava();  // refused before any field message
    // The form is still empty, so a check of the fields would have complained about the name. The
    // single message shows that the right is tested first.
    ASSERT_EQ(f.d().mensagens.size(), 1u);
    EXPECT_EQ(f.d().ultima(), mensagemRecusa(QStringLiteral("Caixa")));

    // The boss edits their own rights: the session takes them at once.
    s.defineUsuario(QStringLiteral("chefe"));
    s.defineCodigo(chefe);
    s.preencheGrade(listaDireitos());
    g.NR->setText(chefe);
    g.busca();
    EXPECT_EQ(g.A1->text(), QStringLiteral("Chefe"));
    // The stored hash is never put into the password box.
    EXPECT_EQ(g.A3->text(), QString());
    int agenda = -1;
    // Finds the row by its texts, since the place of a right in the list may change; -1 means not
    // found and stops the test below.
    for (int r = 0; r < g.Grid1->rowCount(); ++r)
        if (g.Grid1->texto(r, 0) == QStringLiteral("AGENDA") && g.Grid1->texto(r, 1) == QStringLiteral("ACESSO")) agenda = r;
    ASSERT_GE(agenda, 0);
    g.alterna(agenda);
    f.d().mensagens.clear();
    f.d().respostas = {false};
    g.grava();
    // The change counts without a new sign-in, because the saved code is the one in the session.
    EXPECT_FALSE(permitido(s.usuario(), s.grade(), QStringLiteral("AGENDA"), QStringLiteral("ACESSO")));

    // Saving another user leaves the session's rights alone.
    g.NR->setText(caixa);
    g.busca();
    g.alterna(0);
    f.d().respostas = {false};
    // Full rights again, in place of the grid left by the previous save. Row 0, ORÇAMENTO ACESSO,
    // was just switched to NÃO for Caixa; had this save copied it into the session, the check
    // below would fail.
    s.preencheGrade(listaDireitos());
    g.grava();
    EXPECT_TRUE(permitido(s.usuario(), s.grade(), QStringLiteral("ORÇAMENTO"), QStringLiteral("ACESSO")));
}

TEST(UsuariosGrava, StepsThroughTheCodes) {
    Formularios f;
    Usuario u;
    // u carries no code, so each save takes the next one: Ana 000001, Bia 000002, Caio 000003.
    for (const char* n : {"Ana", "Bia", "Caio"}) {
        u.a1 = QString::fromLatin1(n);
        gravaUsuario(u, listaDireitos());
    }
    usuarios_grava& g = form<usuarios_grava>();
    g.navega(Movimento::Proximo);  // nothing shown: nothing happens
    EXPECT_EQ(g.NR->text(), QString());
    g.navega(Movimento::Primeiro);
    EXPECT_EQ(g.A1->text(), QStringLiteral("Ana"));
    // At the first user, going back stays there; going forward from the last does the same below.
    // Stepping does not wrap around.
    g.navega(Movimento::Anterior);
    EXPECT_EQ(g.NR->text(), QStringLiteral("000001"));
    g.navega(Movimento::Proximo);
    EXPECT_EQ(g.A1->text(), QStringLiteral("Bia"));
    g.navega(Movimento::Ultimo);
    EXPECT_EQ(g.A1->text(), QStringLiteral("Caio"));
    g.navega(Movimento::Proximo);
    EXPECT_EQ(g.NR->text(), QStringLiteral("000003"));
    // Deleted by another copy of the program (this copy's own deletion clears the editor).
    Db::open(arq::cavoro5()).exec("DELETE FROM cada WHERE cd = '000003'");
    g.navega(Movimento::Anterior);  // a code no longer there: nothing changes
    EXPECT_EQ(g.NR->text(), QStringLiteral("000003"));
    g.navega(Movimento::Proximo);  // ... and next goes to the first
    EXPECT_EQ(g.A1->text(), QStringLiteral("Ana"));
}

TEST(UsuariosInicial, ListsSearchesEditsAndDeletesByColumn) {
    Formularios f;
    Usuario u;
    for (const char* n : {"Roberto Silva", "Ana O'Neil", "Beto", "Roberta"}) {
        u.a1 = QString::fromUtf8(n);
        gravaUsuario(u, listaDireitos());
    }
    usuarios_inicial& l = form<usuarios_inicial>();
    l.primeiroPreenchimento();
    // One line per user, although each has a database row for every right.
    ASSERT_EQ(l.Grid1->rowCount(), 4);
    EXPECT_EQ(l.nr->text(), QStringLiteral("4"));
    EXPECT_EQ(l.Grid1->texto(0, 2), QStringLiteral("Ana O'Neil"));
    // Ana was saved second but stands first, so the order is by name and not by code. Column 2
    // holds the name, column 4 the code, and columns 0 and 1 the edit and delete pictures.
    EXPECT_EQ(l.Grid1->texto(0, 4), QStringLiteral("000002"));

    l.A1->clear();
    l.pesquisa();
    EXPECT_EQ(f.d().ultima(), QStringLiteral("Digite uma parte do nome antes de pesquisar."));
    // "bert" is in Roberto Silva and Roberta but not in Beto. "SILVA" shows that case is ignored,
    // "o'n" that an apostrophe does not break the search, and "%" that it is taken as a plain
    // character: as a wildcard it would find all four.
    for (const auto& [parte, achados] : {std::pair{QStringLiteral("bert"), 2}, std::pair{QStringLiteral("SILVA"), 1},
                                         std::pair{QStringLiteral("o'n"), 1}, std::pair{QStringLiteral("%"), 0}}) {
        l.A1->setText(parte);
        l.pesquisa();
        EXPECT_EQ(l.Grid1->rowCount(), achados) << parte.toStdString();
        EXPECT_EQ(l.nr->text(), QString::number(achados));
    }

    // Brings all four users back after the last search, which left the list empty.
    l.verTodos();
    // A double click on the name only copies it.
    emit l.Grid1->duploClique(2, 2);
    EXPECT_EQ(l.A1->text(), l.Grid1->texto(2, 2));
    EXPECT_FALSE(carregado<usuarios_grava>());
    // The edit picture opens the editor on that user.
    emit l.Grid1->duploClique(1, 0);
    ASSERT_TRUE(carregado<usuarios_grava>());
    EXPECT_EQ(form<usuarios_grava>().NR->text(), l.Grid1->texto(1, 4));
    EXPECT_EQ(form<usuarios_grava>().A1->text(), l.Grid1->texto(1, 2));
    // The delete picture asks and removes every row of the user.
    f.d().mensagens.clear();
    // Read before the deletion, because the row is gone from the grid afterwards.
    const QString alvo = l.Grid1->texto(3, 4);
    f.d().respostas = {false};
    emit l.Grid1->duploClique(3, 1);
    EXPECT_EQ(l.Grid1->rowCount(), 4);
    f.d().respostas = {true};
    emit l.Grid1->duploClique(3, 1);
    EXPECT_EQ(l.Grid1->rowCount(), 3);
    // Messages 0 and 1 come from the first try, answered No: the warning, then the question.
    EXPECT_EQ(f.d().mensagens[0].texto, QStringLiteral("ATENÇÃO - AVISO DE  EXCLUSÃO."));
    EXPECT_EQ(f.d().mensagens[0].icone, Icone::Informacao);
    EXPECT_TRUE(f.d().mensagens[1].texto.startsWith(QStringLiteral("Confirma EXCLUSÃO do usuário? ")));
    EXPECT_FALSE(usuarioExiste(alvo));
    EXPECT_EQ(l.nr->text(), QStringLiteral("4"));  // the counter keeps its value
}

TEST(UsuariosInicial, RefusedRightsOpenNothing) {
    Formularios f;
    Usuario u;
    u.a1 = QStringLiteral("Ana");
    gravaUsuario(u, listaDireitos());
    Sessao& s = Sessao::atual();
    s.defineUsuario(QStringLiteral("Joca"));
    // Both rights are present and denied, so each refusal comes from its own entry.
    s.preencheGrade({{QStringLiteral("USUÁRIOS"), QStringLiteral("APAGAR"), QStringLiteral("NÃO")},
                     {QStringLiteral("USUÁRIOS"), QStringLiteral("EDITAR"), QStringLiteral("NÃO")}});
    usuarios_inicial& l = form<usuarios_inicial>();
    l.primeiroPreenchimento();
    emit l.Grid1->duploClique(0, 1);
    emit l.Grid1->duploClique(0, 0);
    // One refusal for each double click. A confirmation question would have added another message.
    EXPECT_EQ(f.d().mensagens.size(), 2u);
    EXPECT_EQ(f.d().ultima(), mensagemRecusa(QStringLiteral("Joca")));
    EXPECT_EQ(l.Grid1->rowCount(), 1);
    EXPECT_TRUE(usuarioExiste(QStringLiteral("000001")));
    EXPECT_FALSE(carregado<usuarios_grava>());
    // The double click still copies the name into the search box, although the action itself was
    // refused.
    EXPECT_EQ(l.A1->text(), QStringLiteral("Ana"));
}

// A press anywhere on the title band, its texts included, closes each settings form.
TEST(Moldura, PressOnTheBandClosesTheForm) {
    Formularios f;
    const auto confere = [](FormConfiguracao& tela) {
        // The title label lets mouse events through, so a press on its text reaches the band
        // beneath. The press below goes straight to Image1, so this attribute is what covers the
        // text.
        EXPECT_TRUE(tela.nome->testAttribute(Qt::WA_TransparentForMouseEvents)) << tela.objectName().toStdString();
        QMouseEvent ev(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tela.Image1, &ev);
        // The form is still asked after it closed. Its object has to outlive the press, and the
        // fixture's destructor clears the remaining deletions.
        EXPECT_TRUE(tela.descarregado()) << tela.objectName().toStdString();
    };
    confere(form<empresa>());
    confere(form<usuarios_inicial>());
    confere(form<usuarios_grava>());
}

// "Novo Cadastro" after a saved user was left with Esc: the editor starts empty and the new user
// takes a new code; the saved one stays as it was.
TEST(UsuariosGrava, NewAfterALoadedUserNeverSavesOverIt) {
    Formularios f;
    usuarios_grava& g = form<usuarios_grava>();
    g.A1->setText(QStringLiteral("Paula"));
    g.a2->setEditText(QStringLiteral("Ativo"));
    // No leaves Paula loaded in the editor, which is the state this test needs before Esc.
    f.d().respostas = {false};
    g.grava();
    ASSERT_EQ(g.NR->text(), QStringLiteral("000001"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    g.teclaForm(&esc);
    form<usuarios_inicial>().Image14->click();
    // Fetched again because Esc may have unloaded the first editor; g must not be used from here
    // on.
    usuarios_grava& n = form<usuarios_grava>();
    EXPECT_TRUE(n.NR->text().isEmpty());
    EXPECT_TRUE(n.A1->text().isEmpty());
    n.A1->setText(QStringLiteral("Rui"));
    n.a2->setEditText(QStringLiteral("Ativo"));
    f.d().respostas = {false};
    n.grava();
    EXPECT_EQ(n.NR->text(), QStringLiteral("000002"));
    Db db = Db::open(arq::cavoro5());
    // 87 rows for each of the two users, 174 in all. Had Rui been saved over Paula, there would be
    // 87.
    EXPECT_EQ(linhas(arq::cavoro5()), 2 * 87);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM cada WHERE a1 = 'Paula'")).toInt(), 87);
}

// Switching sign-in on defines the administrator code when none exists (typed twice); giving up
// leaves the option off, so nobody is locked out without the code that switches it off again.
TEST(Empresa, TickingSignInDefinesTheAdministratorCode) {
    Formularios f;
    empresa& e = form<empresa>();
    ASSERT_FALSE(codigoAdministradorDefinido());
    // Cancels the first question. click() has already ticked the box by then, so the form has to
    // take the tick back.
    f.d().entradas = {std::nullopt};
    e.Check2->click();
    EXPECT_FALSE(e.Check2->isChecked());
    EXPECT_FALSE(codigoAdministradorDefinido());
    f.d().entradas = {QStringLiteral("7777"), QStringLiteral("7777")};
    e.Check2->click();
    EXPECT_TRUE(e.Check2->isChecked());
    EXPECT_TRUE(confereCodigoAdministrador(QStringLiteral("7777")));
    // Once defined, ticking again asks nothing; the change button asks for the current code.
    e.Check2->click();
    // The click just before switched the option off; its messages are dropped so that only the new
    // tick is judged.
    f.d().mensagens.clear();
    e.Check2->click();
    EXPECT_TRUE(f.d().mensagens.empty());
    // Current code, new code and its repetition, in the order the change button asks for them.
    f.d().entradas = {QStringLiteral("7777"), QStringLiteral("8888"), QStringLiteral("8888")};
    e.alteraCodigo->click();
    EXPECT_TRUE(confereCodigoAdministrador(QStringLiteral("8888")));
}
