/*
 * Voids NFC-e numbers and records them in the notes table. The window takes one number and a
 * reason, checks both, asks for confirmation and passes the number as both ends of a range to
 * inutilizaNfce. That function checks the range again, calls the voider and, only when it
 * succeeds, marks the numbers in the local table. The check is thus made twice: before the
 * question, so the user is not asked to confirm a refused number, and before sending, for callers
 * that do not come through the window.
 */
#include "fiscal/nfce_inutiliza.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/programfolder.h"
#include "fiscal/arquivos.h"
#include "fiscal/nfce_cancela.h"
#include "fiscal/nfce_regras.h"
#include "fiscal/servicos.h"

#include <QRegularExpression>

namespace cavoro {

QString confereInutilizacao(const QString& primeiro, const QString& ultimo, QString* de, QString* ate) {
    // Six digits at most keep toInt within range, so its result needs no failure check. "0" and
    // "000000" match the pattern and are stopped by the comparison with 1.
    static const QRegularExpression re(QStringLiteral(R"(^\d{1,6}$)"));
    const QString p = primeiro.trimmed(), u = ultimo.trimmed();
    if (!re.match(p).hasMatch() || !re.match(u).hasMatch() || p.toInt() < 1 || u.toInt() < 1)
        return QStringLiteral("Digite o número da NFC-e a inutilizar (de 1 a 999999, somente números).");
    const int a = p.toInt(), b = u.toInt();
    if (a > b) return QStringLiteral("O número inicial não pode ser maior que o número final.");
    const QString pa = numeroNota(p), ua = numeroNota(u);
    Db db = Db::open(arq::cavoro56());
    // Only stored rows are looked at, so a number with no row passes. Padding makes text order
    // agree with numeric order: unpadded, "9" would sort after "10".
    for (const Row& r : db.query(QStringLiteral("SELECT * FROM NF WHERE A1 >= ? AND A1 <= ? ORDER BY A1"), {pa, ua})) {
        const QString n = r.text(QStringLiteral("A1"));
        // Tested ahead of the authorisation, so a cancelled note that still counts as authorised
        // is not told to use the cancellation.
        if (r.text(QStringLiteral("TP")).compare(u"Cancelada", Qt::CaseInsensitive) == 0)
            return QStringLiteral("A NFC-e %1 foi cancelada e não pode ser inutilizada.").arg(n);
        if (notaAutorizada(r))
            return QStringLiteral("A NFC-e %1 foi autorizada e não pode ser inutilizada. Para anulá-la, use o cancelamento.").arg(n);
    }
    // Written only when the whole range has passed; on a refusal the caller's strings keep their
    // old values.
    if (de) *de = pa;
    if (ate) *ate = ua;
    return {};
}

ResultadoInutilizacao inutilizaNfce(const QString& primeiro, const QString& ultimo, const QString& motivo, const QDate& quando) {
    ResultadoInutilizacao res;
    QString de, ate;
    res.mensagem = confereInutilizacao(primeiro, ultimo, &de, &ate);
    if (!res.mensagem.isEmpty()) return res;
    const ConfigNfce c = leConfigNfce();
    const QString serie = c.serie.trimmed().isEmpty() ? QStringLiteral("1") : c.serie.trimmed();
    nfe::InutilizadorNFe v;
    // The year goes out as two digits: 2005 % 100 is 5, padded to "05".
    if (!v.inutiliza(pastaPrograma(), c.uf, c.cnpj, QString::number(quando.year() % 100).rightJustified(2, u'0'), QStringLiteral("65"),
                     serie, de, ate, motivo, c.ambiente, c.tipoCertificado, c.arquivoCertificado, c.senha, {}, false)) {
        res.mensagem = v.erro();
        return res;
    }
    // From here the numbers are voided, so a database failure below only adds a warning to the
    // message and leaves ok true.
    res.ok = true;
    res.mensagem = v.resultado();
    try {
        Db db = Db::open(arq::cavoro56());
        Transaction t(db);
        for (int n = de.toInt(); n <= ate.toInt(); ++n) {
            const QString numero = numeroNota(QString::number(n));
            const Fields marca{{QStringLiteral("MOTIVO"), motivo}, {QStringLiteral("TP"), QStringLiteral("Inutilizada")}};
            // The update returns how many rows it changed; 0 means the number has no row yet, and
            // one is added with the same reason and status. A range of 10 to 12 takes three
            // passes, both ends included.
            if (db.update(QStringLiteral("NF"), marca, QStringLiteral("A1 = ?"), {numero}) == 0) {
                Fields f{{QStringLiteral("A1"), numero},
                         {QStringLiteral("a7"), mostraData(quando)},
                         {QStringLiteral("desconto"), QStringLiteral("0")},
                         {QStringLiteral("USU"), QString()},
                         {QStringLiteral("pg"), QString()}};
                f.insert(f.end(), marca.begin(), marca.end());
                db.insert(QStringLiteral("NF"), f);
            }
        }
        t.commit();
    } catch (const DbError& e) {
        res.mensagem += QStringLiteral("\r\nAtenção: a inutilização não foi gravada na lista de notas: ") + e.mensagem;
    }
    return res;
}

nfce_inutiliza::nfce_inutiliza() : JanelaNfce(QStringLiteral("nfce_inutiliza"), QStringLiteral("NFC-e  Inutiliza"), 620, 300) {
    Image7 = barra(QStringLiteral("Image7"));
    A1 = caixa(QStringLiteral("A1"), QStringLiteral("NÚMERO:"), 20, 60, 140);
    A1->setMaxLength(6);
    Z4 = caixa(QStringLiteral("Z4"), QStringLiteral("MOTIVO DA INUTILIZAÇÃO"), 20, 120, 580);
    CT = new QLabel(this);
    CT->setObjectName(QStringLiteral("CT"));
    CT->setGeometry(560, 120, 40, 18);
    Image1 = new Figura(QStringLiteral("Image1"), QStringLiteral("Inutilizar  F1"), this);
    Image1->setGeometry(20, 210, 220, 60);
    connect(Image1, &QPushButton::clicked, this, &nfce_inutiliza::inutiliza);
    connect(A1, &QLineEdit::editingFinished, this, &nfce_inutiliza::saiA1);
    connect(Z4, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Runs for typed and for set text alike; until the first change ct_ keeps its initial -1.
        ct_ = tamanhoMotivo(t);
        CT->setText(QString::number(ct_));
    });
}

void nfce_inutiliza::carrega() {
    centraliza(this);
    DTCAC = hoje();
    tenta([&] { xc = leConfigNfce().cnpj; });
}

void nfce_inutiliza::saiA1() { A1->setText(numeroNota(A1->text())); }

void nfce_inutiliza::inutiliza() {
    const QString aviso = confereMotivo(ct_, Z4->text(), QStringLiteral("Digite o motivo."));
    if (!aviso.isEmpty()) {
        msg(aviso);
        if (Z4->text().isEmpty()) Z4->setFocus();
        return;
    }
    // Pressing F1 leaves the focus in the box, so editingFinished may not have run; the number is
    // padded here before it is checked.
    saiA1();
    QString erro;
    if (!tenta([&] { erro = confereInutilizacao(A1->text(), A1->text()); })) return;
    if (!erro.isEmpty()) {
        msg(erro);
        return;
    }
    if (!confirma(QStringLiteral("Confirma operação?"))) return;
    ResultadoInutilizacao r;
    if (!comAmpulheta([&] { r = inutilizaNfce(A1->text(), A1->text(), Z4->text(), hoje()); })) return;
    msg(r.mensagem);
}

}  // namespace cavoro
