// Cancellation, voiding, the service status, the notes list and the NFC-e menu against the fake
// tax authority.
#include "common/db.h"
#include "common/ui/regradata.h"
#include "fiscal/arquivos.h"
#include "fiscal/nfce_cadeia.h"
#include "fiscal/nfce_cancela.h"
#include "fiscal/nfce_inutiliza.h"
#include "fiscal/nfce_menu.h"
#include "fiscal/nfce_notas.h"
#include "fiscal/nfce_pesquisa.h"
#include "fiscal/nfce_regras.h"
#include "fiscal/nfce_ver.h"
#include "fiscal/nfe_inicio.h"
#include "fiscal/nfe_teste.h"
#include "fiscal/sefaz.h"
#include "fiscal/status_servico.h"
#include "settings/configuracoes.h"

#include <QDir>
#include <QKeyEvent>

using namespace cavoro;
using cavoro::test::NfceNotas;

namespace {

// The database is opened anew at each call, so a caller reads what is stored at that moment and
// not a form's copy. A number without a row gives an empty Row instead of a failure, which is why
// absence is tested with has("A1"). Callers pass the padded form, "000002" and not "2".
Row notaGuardada(const QString& numero) {
    Db db = Db::open(arq::cavoro56());
    auto r = db.first(QStringLiteral("SELECT * FROM NF WHERE A1 = ?"), {numero});
    return r ? *r : Row();
}

// The event lives on the stack and goes straight to the form's handler, past the event queue and
// the keyboard focus. The form therefore needs no focus to react, and the handler has returned
// before the next line of the test runs.
void tecla(Form& f, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    f.teclaForm(&e);
}

}  // namespace

// Each round issues its own note and cancels it under one scripted reply. Replies 135 and 155 must
// mark the row as cancelled, while 573 must leave it exactly as it was issued.
TEST_F(NfceNotas, CancelamentoRegistraSo135E155) {
    struct Caso {
        test::Resposta r;
        bool registrado;
    } casos[] = {{test::Resposta::Evento135, true}, {test::Resposta::Evento155, true}, {test::Resposta::Evento573, false}};
    int n = 0;
    for (const auto& c : casos) {
        // n goes up inside the argument, so the rounds use "000001", "000002" and "000003". Below,
        // the form is given the bare "1", "2" and "3".
        const test::NotaEmitida nota = emite(QStringLiteral("%1").arg(++n, 6, 10, QChar(u'0')), 1);
        nfce_cancela& f = form<nfce_cancela>();
        f.A1->setText(QString::number(n));
        // The handler is called by hand once the number is set. It must pad the number to the
        // stored form and fill the key and protocol boxes from the row.
        f.saiA1();
        EXPECT_EQ(f.A1->text(), nota.numero);
        EXPECT_EQ(f.RNFE->text(), nota.chave + QStringLiteral(".xml"));
        EXPECT_EQ(f.X1->text(), nota.protocolo);
        // Edited boxes are not what is sent: the stored row's key and protocol are.
        f.X1->setText(QStringLiteral("999"));
        f.Z4->setText(QStringLiteral("Cliente desistiu da compra após o pagamento"));
        // The script is set after emite, whose own request would otherwise take the reply meant
        // for the event.
        autoridade->roteiro({c.r});
        amb.dialogos().respostas = {true};
        // Emptied here so that the exact comparison of the dialogs below sees only those raised by
        // cancela.
        amb.dialogos().mensagens.clear();
        f.cancela();
        const Row r = notaGuardada(nota.numero);
        if (c.registrado) {
            EXPECT_EQ(f.T2->text().size(), 15);
            // After a registered event the question is the only dialog: success shows in T2 and in
            // the row, not in a further message.
            EXPECT_TRUE(amb.dialogos().textos() == QStringList{QStringLiteral("Confirma operação?")}) << amb.dialogos().ultima().toStdString();
            EXPECT_EQ(r.text(QStringLiteral("TP")), QStringLiteral("Cancelada"));
            // The 15 characters in T2 are the event's protocol, and the row must keep the same
            // value beside the reason.
            EXPECT_EQ(r.text(QStringLiteral("NRMOTIVO")), f.T2->text());
            EXPECT_EQ(r.text(QStringLiteral("MOTIVO")), QStringLiteral("Cliente desistiu da compra após o pagamento"));
            const QString proc = amb.arquivo(QStringLiteral("NFCE_canceladas/") + nota.chave + QStringLiteral("_110111_01-procEventoNFe.xml"));
            // An empty string from validaComXmllint means that the schema accepted the saved file.
            EXPECT_EQ(test::validaComXmllint(proc, test::schemasEvento() + QStringLiteral("/procEventoCancNFe_v1.00.xsd")), QString());
        } else {
            EXPECT_TRUE(amb.dialogos().ultima().startsWith(QStringLiteral("573 - "))) << amb.dialogos().ultima().toStdString();
            EXPECT_EQ(r.text(QStringLiteral("TP")), QStringLiteral("Emitido"));
            EXPECT_TRUE(r.text(QStringLiteral("NRMOTIVO")).isEmpty());
        }
        // The form is unloaded so that the next round starts with a new one, free of this round's
        // T2 and edited boxes.
        f.descarrega();
    }
    // The event carried the stored protocol and the click's date-time with the setting's offset.
    const auto pedidos = autoridade->pedidos();
    // This is an ASSERT because the requests are indexed next. They alternate between
    // authorisation and event, so index 1 is the event of the first round.
    ASSERT_EQ(pedidos.size(), 6u);  // three authorisations, three events
    const QByteArray evento = pedidos[1].corpo;
    EXPECT_FALSE(evento.contains("<nProt>999</nProt>"));
    EXPECT_TRUE(evento.contains("<dhEvento>2026-12-17T10:00:00-03:00</dhEvento>")) << evento.constData();
    // The reason goes out without accents ("após" becomes "apos"), although the row checked above
    // keeps it as typed.
    EXPECT_TRUE(evento.contains("<xJust>Cliente desistiu da compra apos o pagamento</xJust>"));
}

// One form serves all the refusals in turn, so what an earlier step left in its boxes carries over
// to the next. No refusal may produce a request, which the count near the end settles for all of
// them together.
TEST_F(NfceNotas, CancelamentoRecusadoAntesDeEnviar) {
    guardaSemAutorizacao(QStringLiteral("000003"));
    nfce_cancela& f = form<nfce_cancela>();
    struct Caso {
        const char* numero;
        const char* motivo;
        bool editado;
        const char* msg;
    } casos[] = {
        {"3", "", false, "Digite o motivo do cancelamento."},
        {"3", "", true, "Atenção digite um motivo com no mínimo 15 caracteres."},
        {"3", "Motivo curto    ", true, "Atenção digite um motivo com no mínimo 15 caracteres."},
        {"77", "Cliente desistiu da compra", true, "Chave não localizada."},
    };
    // The unedited case runs first, before anything has changed the reason box. "Motivo curto"
    // followed by four blanks is 16 characters long but only 12 without them, so trailing blanks
    // must not count towards the minimum of 15. The reason used with number 77 has 26 characters,
    // which leaves the missing note as the only cause of refusal.
    for (const auto& c : casos) {
        f.A1->setText(QString::fromLatin1(c.numero));
        f.saiA1();
        // Writing "x" first makes the box really change even when the case's reason is empty.
        // Without it the second case would repeat the steps of the first and could not tell a
        // cleared box from an untouched one.
        if (c.editado) f.Z4->setText(QStringLiteral("x"));
        f.Z4->setText(QString::fromUtf8(c.motivo));
        f.cancela();
        EXPECT_EQ(amb.dialogos().ultima(), QString::fromUtf8(c.msg)) << c.motivo;
    }
    // A stored note without a protocol stops at its own message, after the folder is made.
    Db db = Db::open(arq::cavoro56());
    // The row now has a key but still no protocol, so cancela gets past "Chave não localizada."
    // and stops at the later check.
    db.update(QStringLiteral("NF"), {{QStringLiteral("RNFE"), QStringLiteral("3526121122233300018165001000000003100000001.xml")}},
              QStringLiteral("A1 = ?"), {QStringLiteral("000003")});
    f.A1->setText(QStringLiteral("3"));
    // Leaving the number again makes the form read the row just updated. The reason is not typed
    // again: the one from the last case of the loop still serves.
    f.saiA1();
    f.cancela();
    EXPECT_EQ(amb.dialogos().ultima(), QStringLiteral("Número de autorização não localizado."));
    EXPECT_TRUE(QDir(amb.arquivo(QStringLiteral("NFCE_canceladas"))).exists());
    // No to the confirmation: nothing sent.
    const test::NotaEmitida n = emite(QStringLiteral("000004"), 1);
    f.A1->setText(n.numero);
    f.saiA1();
    amb.dialogos().respostas = {false};
    f.cancela();
    // The single request is the authorisation made by emite for note 000004. Neither the refusals
    // above nor the No to the question added another.
    EXPECT_EQ(autoridade->pedidos().size(), 1u);
    f.descarrega();
}

// The steps build on one another through the stored rows: each voided or issued number moves what
// proximaNota returns, from 000003 to 000006 and then 000007. Reordering them changes the expected
// numbers.
TEST_F(NfceNotas, InutilizacaoGuardaONumeroEAProximaNotaNaoOReusa) {
    emite(QStringLiteral("000001"), 1);
    guardaSemAutorizacao(QStringLiteral("000002"));
    // One number through the form: typed as 2, padded, the row marked with the reason.
    nfce_inutiliza& f = form<nfce_inutiliza>();
    f.A1->setText(QStringLiteral("2"));
    f.saiA1();
    EXPECT_EQ(f.A1->text(), QStringLiteral("000002"));
    f.Z4->setText(QStringLiteral("Falha de energia durante a emissão"));
    amb.dialogos().respostas = {true};
    f.inutiliza();
    EXPECT_TRUE(amb.dialogos().ultima().startsWith(QStringLiteral("102 - "))) << amb.dialogos().ultima().toStdString();
    EXPECT_EQ(notaGuardada(QStringLiteral("000002")).text(QStringLiteral("TP")), QStringLiteral("Inutilizada"));
    EXPECT_EQ(notaGuardada(QStringLiteral("000002")).text(QStringLiteral("MOTIVO")), QStringLiteral("Falha de energia durante a emissão"));
    // The request the authority got: series of the settings, the click's year, one number.
    const QByteArray pedido = autoridade->pedidos().back().corpo;
    EXPECT_TRUE(pedido.contains("<ano>26</ano>"));
    EXPECT_TRUE(pedido.contains("<serie>1</serie><nNFIni>2</nNFIni><nNFFin>2</nNFFin>")) << pedido.constData();

    // An authorised number is refused before anything goes out.
    const size_t antes = autoridade->pedidos().size();
    f.A1->setText(QStringLiteral("1"));
    f.saiA1();
    // No answer is queued, because the refusal must come before any question is asked.
    amb.dialogos().respostas.clear();
    f.inutiliza();
    EXPECT_TRUE(amb.dialogos().ultima().contains(QStringLiteral("foi autorizada"))) << amb.dialogos().ultima().toStdString();
    EXPECT_EQ(autoridade->pedidos().size(), antes);
    // Seven digits exceed the six of a note number, and a range that starts at 5 cannot end at 4.
    // Both are refused by the check itself, without a form or a request.
    EXPECT_TRUE(confereInutilizacao(QStringLiteral("1234567"), QStringLiteral("1234567")).startsWith(QStringLiteral("Digite o número")));
    EXPECT_TRUE(confereInutilizacao(QStringLiteral("5"), QStringLiteral("4")).startsWith(QStringLiteral("O número inicial")));
    for (const char* errado : {"", "abc"}) {
        // saiA1 is left out on purpose here: inutiliza must check the raw text itself, since
        // nothing has padded or filtered it.
        f.A1->setText(QString::fromLatin1(errado));
        f.inutiliza();
        EXPECT_TRUE(amb.dialogos().ultima().startsWith(QStringLiteral("Digite o número"))) << errado;
    }
    f.descarrega();

    // A range above the highest note: every number gets a row, so the next note skips them all.
    EXPECT_EQ(nfce::proximaNota(), QStringLiteral("000003"));
    // The function is called without the form, with unpadded numbers and an explicit date. One
    // request covers 3 to 5, yet three separate rows must result, dated with the day passed in.
    const ResultadoInutilizacao r = inutilizaNfce(QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("Numeração pulada por falha no sistema"), QDate(2026, 12, 17));
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_TRUE(autoridade->pedidos().back().corpo.contains("<nNFIni>3</nNFIni><nNFFin>5</nNFFin>"));
    for (const char* n : {"000003", "000004", "000005"}) {
        const Row row = notaGuardada(QString::fromLatin1(n));
        EXPECT_EQ(row.text(QStringLiteral("TP")), QStringLiteral("Inutilizada")) << n;
        EXPECT_EQ(row.text(QStringLiteral("a7")), QStringLiteral("17/12/2026"));
    }
    EXPECT_EQ(nfce::proximaNota(), QStringLiteral("000006"));
    const test::NotaEmitida seguinte = emite(nfce::proximaNota(), 1);
    EXPECT_EQ(seguinte.numero, QStringLiteral("000006"));
    // Inside the key the note number takes nine digits, so 000006 appears as 000000006.
    EXPECT_TRUE(seguinte.chave.contains(QStringLiteral("000000006")));

    // A refusal leaves the numbers free.
    autoridade->roteiro({test::Resposta::Inutiliza563});
    const ResultadoInutilizacao recusa = inutilizaNfce(QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("Numeração pulada por falha no sistema"), QDate(2026, 12, 17));
    EXPECT_FALSE(recusa.ok);
    EXPECT_TRUE(recusa.mensagem.startsWith(QStringLiteral("563 - ")));
    // The refused number must leave no row at all. A row for 9 would make the next number 10,
    // whereas the highest one stored is 6 and the next must be 7.
    EXPECT_FALSE(notaGuardada(QStringLiteral("000009")).has(QStringLiteral("A1")));
    EXPECT_EQ(nfce::proximaNota(), QStringLiteral("000007"));
}

TEST_F(NfceNotas, StatusDoServicoPeloMenuEPelaLista) {
    // F4 on the menu and on the list: the same call, the reply's eight lines.
    nfce_menu& m = form<nfce_menu>();
    tecla(m, Qt::Key_F4);
    ASSERT_EQ(amb.dialogos().mensagens.size(), 1u);
    // This refers to an element of the message list, so it is used only until the next key press
    // adds another message.
    const test::Mensagem& ok = amb.dialogos().mensagens.back();
    EXPECT_EQ(ok.icone, Icone::Informacao);
    EXPECT_EQ(ok.titulo, QStringLiteral("Status do Serviço"));
    EXPECT_EQ(ok.texto, QStringLiteral("*********** Resultado ***********\r\nStatus..: 107\r\nMsg.....: Servico em Operacao\r\n"
                                       "Ambiente: 2 - Homologação\r\nUF: 35\r\nAplicativo: SVRS-TESTE-1\r\n"
                                       "Data/Hora: 2026-12-17T10:00:05-03:00\r\nTempo Médio: 1"));
    EXPECT_EQ(m.campos.amb, QStringLiteral("2"));
    EXPECT_EQ(m.campos.tc, QStringLiteral("A1"));
    nfce_pesquisa& l = form<nfce_pesquisa>();
    // One failing reply is scripted for the list's request. The menu's request before it had no
    // script and got the fake authority's normal reply.
    autoridade->roteiro({test::Resposta::Http500});
    tecla(l, Qt::Key_F4);
    const test::Mensagem& erro = amb.dialogos().mensagens.back();
    EXPECT_EQ(erro.icone, Icone::Critico);
    EXPECT_EQ(erro.titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(erro.texto.startsWith(QStringLiteral("A SEFAZ não atendeu o pedido. Erro Ocorrido : 500"))) << erro.texto.toStdString();
    // The text shown to the user must not carry the certificate's password, even when the call
    // fails.
    EXPECT_FALSE(erro.texto.contains(test::kSenhaA1));
    ASSERT_EQ(autoridade->pedidos().size(), 2u);
    // Equal bodies show that both windows build the request in the same way, from the same
    // settings.
    EXPECT_EQ(autoridade->pedidos()[0].corpo, autoridade->pedidos()[1].corpo);
    // A transport failure before any reply (nothing listening).
    nfe::defineConexaoSefaz({ca, 2000, 3000});
    // Destroying the fake authority leaves nothing to connect to. From here on autoridade is null,
    // so its requests had to be checked before this line.
    autoridade.reset();
    tecla(m, Qt::Key_F4);
    EXPECT_EQ(amb.dialogos().mensagens.back().icone, Icone::Critico);
    // A failure to connect has its own prefix, "SEFAZ: ", unlike the HTTP 500 above, where a
    // server did answer.
    EXPECT_TRUE(amb.dialogos().mensagens.back().texto.startsWith(QStringLiteral("SEFAZ: ")))
        << amb.dialogos().ultima().toStdString();
    m.descarrega();
    l.descarrega();
}

// Only the preparation of the call is tested, so no fake authority is needed. The lower-case "sp"
// gives state code 0 and still makes the call, so the lookup respects case. An empty certificate
// type stops the call, although state and environment are filled in all the same.
TEST(NfceStatus, ArgumentosDaChamadaPelosAjustes) {
    test::Ambiente amb;
    struct Caso {
        const char *tc, *ambiente, *uf;
        bool chama;
        short codUF, codAmb;
        int tipo;
        bool arquivo;
    } casos[] = {
        {"A3", "Homologação", "SP", true, 35, 2, 2, false},
        {"A1", "Produção", "MG", true, 31, 1, 1, true},
        {"A1", "Produção", "SE", true, 28, 1, 1, true},
        {"A1", "Homologação", "sp", true, 0, 2, 1, true},
        {"", "Homologação", "SP", false, 35, 2, 0, false},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(gravaNfce({{QStringLiteral("tc"), QString::fromLatin1(c.tc)},
                               {QStringLiteral("amb"), QString::fromUtf8(c.ambiente)},
                               {QStringLiteral("uf"), QString::fromLatin1(c.uf)},
                               {QStringLiteral("nc"), QStringLiteral("certificado.pfx")},
                               {QStringLiteral("sid"), QStringLiteral("segredo")}}));
        CamposStatus campos;
        const ChamadaStatus ch = preparaStatus(campos);
        EXPECT_EQ(ch.chama, c.chama) << c.tc << c.uf;
        EXPECT_EQ(ch.uf, c.codUF) << c.uf;
        EXPECT_EQ(ch.ambiente, c.codAmb);
        EXPECT_EQ(ch.tipoCertificado, c.tipo);
        // Only type A1 carries a file; A3 leaves the path empty even though the settings name one.
        EXPECT_EQ(ch.arquivo.isEmpty(), !c.arquivo);
        // The settings hold the bare file name, and the call must receive it as a full path in the
        // program's folder.
        if (c.arquivo) EXPECT_EQ(ch.arquivo, amb.arquivo(QStringLiteral("certificado.pfx")));
        // The password stays sealed until the component opens it.
        EXPECT_NE(ch.senha, QStringLiteral("segredo"));
        EXPECT_NE(campos.sid, QStringLiteral("segredo"));
    }
}

TEST_F(NfceNotas, ListaPorPeriodoComTotalDasAutorizadas) {
    emite(QStringLiteral("000001"), 3);   // 1,50 authorised
    emite(QStringLiteral("000002"), 1);   // 0,50, cancelled below
    guardaSemAutorizacao(QStringLiteral("000003"));                             // not transmitted
    guardaSemAutorizacao(QStringLiteral("000004"), QStringLiteral("28/12/2025"));  // outside the period
    {
        // The inner block closes this connection before the list form opens and reads the same
        // table.
        Db db = Db::open(arq::cavoro56());
        db.update(QStringLiteral("NF"), {{QStringLiteral("TP"), QStringLiteral("Cancelada")}, {QStringLiteral("MOTIVO"), QStringLiteral("Desistência")},
                                         {QStringLiteral("NRMOTIVO"), QStringLiteral("135260000000009")}},
                  QStringLiteral("A1 = ?"), {QStringLiteral("000002")});
        // Note 000003 now has the same "Emitido" mark as an authorised one and differs only in
        // having no protocol. The total must therefore look at the protocol and not at the mark
        // alone.
        db.update(QStringLiteral("NF"), {{QStringLiteral("TP"), QStringLiteral("Emitido")}}, QStringLiteral("A1 = ?"), {QStringLiteral("000003")});
    }
    nfce_pesquisa& l = form<nfce_pesquisa>();
    EXPECT_EQ(l.D1->text(), QStringLiteral("17/12/2026"));
    // The form lists on opening, without a call to pesquisa. The highest number comes first: row 0
    // is 000003, row 1 is 000002 and row 2 is 000001.
    ASSERT_EQ(l.Grid1->rowCount(), 3);
    EXPECT_EQ(l.Grid1->texto(0, 1), QStringLiteral("000003"));
    EXPECT_EQ(l.Grid1->texto(2, 1), QStringLiteral("000001"));
    EXPECT_EQ(l.Grid1->texto(2, 3), QStringLiteral("1,50"));
    EXPECT_EQ(l.Grid1->texto(1, 6), QStringLiteral("Cancelada"));
    EXPECT_EQ(l.Grid1->texto(1, 11), QStringLiteral("Desistência  135260000000009"));
    // Only the authorised note counts: the cancelled one and the one without a protocol do not.
    EXPECT_EQ(l.t1->text(), QStringLiteral("1,50"));
    // Dates compare as dates; a period the wrong way round lists nothing.
    l.D1->setText(QStringLiteral("28/12/2025"));
    l.D2->setText(QStringLiteral("10/01/2026"));
    l.pesquisa();
    ASSERT_EQ(l.Grid1->rowCount(), 1);
    EXPECT_EQ(l.Grid1->texto(0, 1), QStringLiteral("000004"));
    EXPECT_EQ(l.t1->text(), QStringLiteral("0"));
    l.D1->setText(QStringLiteral("18/12/2026"));
    l.D2->setText(QStringLiteral("17/12/2026"));
    l.pesquisa();
    EXPECT_EQ(l.Grid1->rowCount(), 0);
    EXPECT_EQ(l.t1->text(), QStringLiteral("0"));
    // An impossible date is refused and kept as typed, never read as today.
    l.D1->setText(QStringLiteral("31/02/2026"));
    l.D2->setText(QStringLiteral("17/12/2026"));
    l.pesquisa();
    EXPECT_EQ(amb.dialogos().ultima(), kMsgDataInvalida);
    EXPECT_EQ(l.D1->text(), QStringLiteral("31/02/2026"));
    // Only the start needs mending, as the end still holds 17/12/2026. The three rows come back
    // and row 2 is again note 000001, on which the clicks below rely.
    l.D1->setText(QStringLiteral("17/12/2026"));
    l.pesquisa();
    // A double click on the number does nothing; on the picture cell it opens the note.
    bool aberto = false;
    // The hook is called with each window shown as modal, which lets the test note its name
    // without a user to close it.
    amb.dialogos().aoModal = [&](QWidget* w) { aberto = w->objectName() == QStringLiteral("nfce_ver"); };
    l.abreNota(2, 1);
    EXPECT_FALSE(aberto);
    l.abreNota(2, 0);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(form<nfce_ver>().A1->text(), QStringLiteral("000001"));
    EXPECT_EQ(form<nfce_ver>().Grid1->rowCount(), 3);
    descarrega<nfce_ver>();
    // Left open and brought back by the menu after a note was stored: the period on screen is
    // listed again with it (not a date typed since without a search).
    guardaSemAutorizacao(QStringLiteral("000005"));
    l.D1->setText(QStringLiteral("28/12/2025"));
    form<nfce_menu>().consulta();
    // The four rows are 1, 2, 3 and 5. Had the date just typed been used, note 000004 would have
    // made them five.
    ASSERT_EQ(l.Grid1->rowCount(), 4);
    EXPECT_EQ(l.Grid1->texto(0, 1), QStringLiteral("000005"));
    descarrega<nfce_menu>();
    l.descarrega();
}

TEST(NfceMenu, TeclasAbremAsJanelasEAPasta) {
    test::Ambiente amb;
    QStringList pastas;
    // The folder opener is replaced by one that records the path and reports failure, so no file
    // manager starts. The other output is left empty, as no key pressed here needs it.
    defineSaidasNfce({[&](const QString& p) {
                          pastas << p;
                          return false;  // a failure is passed over
                      },
                      {}});
    // The start form's "Opções" shows the menu and closes the start form.
    form<nfe_inicio>().Command2->click();
    EXPECT_FALSE(carregado<nfe_inicio>());
    ASSERT_TRUE(carregado<nfce_menu>());
    // The menu is already loaded at this point, and opening it again must still report success.
    ASSERT_TRUE(abreNfceMenu());
    nfce_menu& m = form<nfce_menu>();
    EXPECT_TRUE(m.isVisible());
    tecla(m, Qt::Key_F5);
    EXPECT_EQ(pastas, QStringList{amb.arquivo(QStringLiteral("NFCE_autorizadas"))});
    // The opener returned false for F5, yet no message may appear.
    EXPECT_TRUE(amb.dialogos().mensagens.empty());
    tecla(m, Qt::Key_F1);
    EXPECT_TRUE(carregado<nfce_pesquisa>() && form<nfce_pesquisa>().isVisible());
    tecla(m, Qt::Key_F2);
    EXPECT_TRUE(carregado<nfce_cancela>() && form<nfce_cancela>().isVisible());
    tecla(m, Qt::Key_F3);
    EXPECT_TRUE(carregado<nfce_inutiliza>() && form<nfce_inutiliza>().isVisible());
    // Esc on the list goes back to the menu; Esc on the menu leaves the windows it opened.
    tecla(form<nfce_pesquisa>(), Qt::Key_Escape);
    EXPECT_FALSE(carregado<nfce_pesquisa>());
    tecla(m, Qt::Key_Escape);
    EXPECT_FALSE(carregado<nfce_menu>());
    EXPECT_TRUE(carregado<nfce_cancela>());
    descarrega<nfce_cancela>();
    descarrega<nfce_inutiliza>();
    // The opener refers to the local pastas, so it must be removed before the test ends and that
    // list is gone.
    defineSaidasNfce({});
}
