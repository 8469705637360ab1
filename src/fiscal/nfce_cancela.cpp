/*
 * Cancels one authorised note with the tax authority, then marks its row in the NF table. The
 * form's cancela() checks the reason, reloads the stored key and protocol through saiA1(), asks
 * for confirmation and calls cancelaNfce(). That function reads the row and the settings again,
 * prepares the event, sends it, and touches the database only after an accepting answer. The
 * form's boxes therefore serve as display and early checks; only the note number and the reason
 * travel from them into the event.
 */
#include "fiscal/nfce_cancela.h"

#include "common/clock.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/programfolder.h"
#include "fiscal/arquivos.h"
#include "fiscal/nfce_regras.h"
#include "fiscal/servicos.h"
#include "common/ui/procedures.h"

#include <QDir>
#include <QRegularExpression>

namespace cavoro {

// The order of the tests decides which message appears. A box never edited has ct -1, skips the
// first test and gets mensagemVazio; a box typed in and then cleared has ct 0 and gets the
// 15-character message instead. Both limits are inclusive: 15 and 255 pass.
QString confereMotivo(int ct, const QString& motivo, const QString& mensagemVazio) {
    if (ct >= 0 && ct < 15) return QStringLiteral("Atenção digite um motivo com no mínimo 15 caracteres.");
    if (motivo.isEmpty()) return mensagemVazio;
    const int n = tamanhoMotivo(motivo);
    if (n < 15) return QStringLiteral("Atenção digite um motivo com no mínimo 15 caracteres.");
    if (n > 255) return QStringLiteral("Atenção o motivo pode ter no máximo 255 caracteres.");
    return {};
}

QString dataHoraEvento(const QDateTime& quando, const QString& cboUTC) {
    QString zona = cboUTC.left(6);
    static const QRegularExpression re(QStringLiteral(R"(^[+-]\d\d:\d\d$)"));
    // Only the shape is tested, so a blank or wordy setting falls through to the offset of
    // `quando`. The date and time are never converted to the zone chosen here; the zone is just
    // appended to them.
    if (!re.match(zona).hasMatch()) {
        const int min = quando.offsetFromUtc() / 60;
        // The sign is written apart and the absolute value split, so a negative offset does not
        // put a minus in both halves: -210 minutes gives "-", 210 / 60 = 3 and 210 % 60 = 30, that
        // is "-03:30".
        zona = QStringLiteral("%1%2:%3").arg(QChar(min < 0 ? u'-' : u'+')).arg(qAbs(min) / 60, 2, 10, QChar(u'0')).arg(qAbs(min) % 60, 2, 10, QChar(u'0'));
    }
    return quando.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + zona;
}

// A number without a row returns achou false and empty strings. The callers here test the empty
// key and protocol rather than achou, which also covers a row that exists but was never
// authorised.
NotaCancelavel leNotaCancelavel(const QString& numero) {
    NotaCancelavel n;
    Db db = Db::open(arq::cavoro56());
    if (auto r = db.first(QStringLiteral("SELECT RNFE, lote, ECF3 FROM NF WHERE A1 = ?"), {numero})) {
        n.achou = true;
        n.rnfe = r->text(QStringLiteral("RNFE"));
        n.lote = r->text(QStringLiteral("lote"));
        n.protocolo = r->text(QStringLiteral("ECF3"));
    }
    return n;
}

// Does not check the length of the reason: the caller must have run confereMotivo() first. Each
// return before the update leaves the note's row untouched, with registrado false and the cause in
// mensagem.
ResultadoCancelamento cancelaNfce(const QString& numero, const QString& motivo, const QDateTime& quando) {
    ResultadoCancelamento res;
    const NotaCancelavel nota = leNotaCancelavel(numero);
    if (nota.rnfe.isEmpty()) {
        res.mensagem = QStringLiteral("Chave não localizada.");
        return res;
    }
    if (nota.protocolo.isEmpty()) {
        res.mensagem = QStringLiteral("Número de autorização não localizado.");
        return res;
    }
    const ConfigNfce c = leConfigNfce();
    const QString saida = caminho(QStringLiteral("NFCE_canceladas"));
    QDir().mkpath(saida);
    const QString schemas = resolveEm(caminho(QStringLiteral("Schemas")), QStringLiteral("8g"));
    const QString log = caminho(QStringLiteral("ErroLog.txt"));

    nfe::CanceladorNFe k;
    // The event needs a batch number even when the row has none, hence the "1".
    k.idLote = nota.lote.isEmpty() ? QStringLiteral("1") : nota.lote;
    k.cOrgao = QString::number(c.uf);
    k.tpAmb = QString::number(c.ambiente);
    k.CNPJ = limpadoc(c.cnpj);
    // Only the first 44 characters, the length of an access key, go into the event; whatever the
    // stored value has after them is dropped.
    k.chNFe = nota.rnfe.left(44);
    k.nProt = nota.protocolo;
    k.dhEvento = dataHoraEvento(quando, c.cboUTC);
    k.tpEvento = QStringLiteral("110111");
    k.nSeqEvento = QStringLiteral("1");
    k.verEvento = QStringLiteral("1.00");
    // The event carries the converted text, while the row further down receives the reason as it
    // was typed.
    k.xJust = tiraacentoxml(motivo);
    // The numeric form loses leading zeros ("0000012" becomes 12), while idLote keeps the text as
    // stored.
    const qint64 lote = k.idLote.toLongLong();
    if (!k.prepara(saida + u'/', schemas, log, lote, c.ambiente, c.tipoCertificado, c.arquivoCertificado, c.senha, {})) {
        res.mensagem = k.erro();
        return res;
    }
    // Sends the event that prepara() has just built, so the two calls must stay in this order and
    // share the same batch, environment and certificate settings.
    if (!k.envia(k.eventoPreparado(), schemas, log, lote, c.ambiente, c.tipoCertificado, c.arquivoCertificado, c.senha, {}, false)) {
        res.mensagem = k.erro();
        return res;
    }
    const int cStat = k.cStat().toInt();
    // An answer whose status is not a number converts to 0 and is treated as a refusal too.
    if (cStat != 135 && cStat != 155) {
        res.mensagem = k.motivo();
        return res;
    }
    // Set before the database write, because from here on the authority has the cancellation
    // whatever happens locally. If the update throws, the result still says registered and holds
    // the protocol, and mensagem reports that the row was not changed.
    res.registrado = true;
    res.protocolo = k.protocolo();
    try {
        Db db = Db::open(arq::cavoro56());
        db.update(QStringLiteral("NF"),
                  {{QStringLiteral("MOTIVO"), motivo}, {QStringLiteral("NRMOTIVO"), res.protocolo}, {QStringLiteral("TP"), QStringLiteral("Cancelada")}},
                  QStringLiteral("A1 = ?"), {numero});
    } catch (const DbError& e) {
        res.mensagem = QStringLiteral("O cancelamento foi registrado pela SEFAZ (protocolo %1), mas não foi gravado na nota: %2")
                           .arg(res.protocolo, e.mensagem);
    }
    return res;
}

nfce_cancela::nfce_cancela() : JanelaNfce(QStringLiteral("nfce_cancela"), QStringLiteral("NFC-e  Cancela"), 620, 420) {
    Image7 = barra(QStringLiteral("Image7"));
    A1 = caixa(QStringLiteral("A1"), QStringLiteral("NÚMERO  DA VENDA:"), 20, 60, 140);
    A1->setMaxLength(6);
    RNFE = caixa(QStringLiteral("RNFE"), QStringLiteral("CHAVE:"), 180, 60, 420);
    X1 = caixa(QStringLiteral("X1"), QStringLiteral("NÚMERO:"), 20, 120, 260);
    Z4 = caixa(QStringLiteral("Z4"), QStringLiteral("MOTIVO DO CANCELAMENTO:"), 20, 180, 580);
    CT = new QLabel(this);
    CT->setObjectName(QStringLiteral("CT"));
    CT->setGeometry(560, 180, 40, 18);
    auto* l = new QLabel(QStringLiteral("PROTOCOLO DO CANCELAMENTO:"), this);
    l->setGeometry(20, 250, 300, 18);
    l->setStyleSheet(QStringLiteral("font: bold 9pt 'Verdana';"));
    T2 = new QLabel(this);
    T2->setObjectName(QStringLiteral("T2"));
    T2->setGeometry(20, 272, 400, 26);
    T2->setStyleSheet(QStringLiteral("color: red; font: bold 14pt 'Verdana';"));
    Image2 = new Figura(QStringLiteral("Image2"), QStringLiteral("Cancelar NFC-e  F1"), this);
    Image2->setGeometry(20, 330, 220, 60);
    connect(Image2, &QPushButton::clicked, this, &nfce_cancela::cancela);
    connect(A1, &QLineEdit::editingFinished, this, &nfce_cancela::saiA1);
    // Keeps ct_ equal to the length that confereMotivo() will judge. The signal fires only on a
    // change of text, so ct_ stays -1 until the first edit.
    connect(Z4, &QLineEdit::textChanged, this, [this](const QString& t) {
        ct_ = tamanhoMotivo(t);
        CT->setText(QString::number(ct_));
    });
}

void nfce_cancela::carrega() {
    centraliza(this);
    DTCAC = hoje();
    tenta([&] {
        const ConfigNfce c = leConfigNfce();
        if (!c.vazio) {
            CNPJ = c.cnpj;
            CboUTC = c.cboUTC;
        }
    });
}

// Writes the number back in the form numeroNota() gives it, then looks it up. A number without a
// row blanks the three fields, so the key of the note shown before does not linger.
void nfce_cancela::saiA1() {
    A1->setText(numeroNota(A1->text()));
    tenta([&] {
        const NotaCancelavel n = leNotaCancelavel(A1->text());
        RNFE->setText(n.rnfe);
        IDLote = n.lote;
        X1->setText(n.protocolo);
    });
}

void nfce_cancela::cancela() {
    const QString aviso = confereMotivo(ct_, Z4->text(), QStringLiteral("Digite o motivo do cancelamento."));
    if (!aviso.isEmpty()) {
        msg(aviso);
        if (Z4->text().isEmpty()) Z4->setFocus();
        return;
    }
    QDir().mkpath(caminho(QStringLiteral("NFCE_canceladas")));
    // What goes to the authority is the stored row's key and protocol, read again now.
    saiA1();
    // cancelaNfce() makes these two checks again on its own reading; here they spare the user a
    // confirmation for a note that cannot be cancelled.
    if (RNFE->text().isEmpty()) {
        msg(QStringLiteral("Chave não localizada."));
        return;
    }
    if (X1->text().isEmpty()) {
        msg(QStringLiteral("Número de autorização não localizado."));
        return;
    }
    if (!confirma(QStringLiteral("Confirma operação?"))) return;
    ResultadoCancelamento r;
    // When the call did not complete, `r` holds nothing worth showing, so the boxes stay as they
    // are.
    if (!comAmpulheta([&] { r = cancelaNfce(A1->text(), Z4->text(), agora()); })) return;
    // Both lines can act on one result: a cancellation registered but not stored shows its
    // protocol and the message.
    if (r.registrado) T2->setText(r.protocolo);
    if (!r.mensagem.isEmpty()) msg(r.mensagem);
}

}  // namespace cavoro
