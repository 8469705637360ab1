// Every box whose text must be one of a fixed list, on every screen, takes its text the same way:
// an option typed in capitals without its accents is that option, a beginning of one option alone
// completes to it, and any other text is refused with a message naming the choices, the keyboard
// kept in the box. A save started while the box still has the keyboard (F2, Enter, a click on a
// picture) meets the same refusal and writes nothing. The screens are found through the registry,
// so a screen added later is swept as well; an editable box with a list that is not a fixed list
// must be named below with the reason it takes free text.
#include "apoio_inicio.h"
#include "common/textfold.h"
#include "common/ui/forms.h"
#include "common/ui/telas.h"
#include "fiscal/nfce_cpf.h"
#include "sales/venda_fecha.h"
#include "service_orders/ordemdeservico_fecha.h"
#include "shell/telas.h"
#include "stock/estoque_pagamento.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <functional>
#include <map>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// Each data file's SQLite header (its change counter among it) and size: a commit changes it.
std::map<QString, QByteArray> cabecalhos(const QString& pasta) {
    std::map<QString, QByteArray> m;
    for (const QString& nome : QDir(pasta).entryList({QStringLiteral("*.Mdb"), QStringLiteral("*.mdb")}, QDir::Files)) {
        QFile f(QDir(pasta).filePath(nome));
        if (f.open(QIODevice::ReadOnly)) m[nome] = f.read(100) + QByteArray::number(f.size());
    }
    return m;
}

// The option without its accents, in capitals: "Saída" is typed "SAIDA".
QString semAcentoMaiusculo(const QString& o) {
    QString s = o.normalized(QString::NormalizationForm_D);
    s.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return s.toUpper();
}

// The shortest beginning of an option that names it alone, shorter than the option; empty when
// there is none.
QString inicioUnico(const QStringList& opcoes, int i) {
    for (qsizetype n = 1; n < opcoes[i].size(); ++n) {
        const QString p = opcoes[i].left(n);
        if (!p.trimmed().isEmpty() && opcaoDigitada(opcoes, p) == i) return p;
    }
    return {};
}

class Varredura {
public:
    Varredura(test::ScriptedDialogs& d, QString pasta) : d_(d), pasta_(std::move(pasta)) {}

    QStringList achados;
    QSet<QString> vistas;  // fixed-list boxes tried
    QSet<QString> livres;  // editable boxes with a list that take free text

    void examina(QWidget* janela) {
        const QPointer<QWidget> j = janela;
        std::vector<QPointer<QComboBox>> caixas;
        for (QComboBox* c : janela->findChildren<QComboBox*>()) caixas.emplace_back(c);
        for (const QPointer<QComboBox>& c : caixas) {
            if (!j) return;
            if (!c || !c->isEditable() || c->count() == 0) continue;
            test::mostraAbaDe(c);
            if (!c->isVisible() || !c->isEnabled()) continue;
            const QString nome = janela->objectName() + u'.' + c->objectName();
            if (!listaFechada(c)) {
                livres.insert(nome);
                continue;
            }
            vistas.insert(nome);
            confere(janela, c, nome);
        }
    }

private:
    bool foca(QWidget* janela, QComboBox* c) {
        QTest::qWait(20);
        if (!janela->isVisible()) return false;  // closed by what the sweep did
        janela->activateWindow();
        QApplication::setActiveWindow(janela);
        (void)QTest::qWaitForWindowActive(janela);
        // The box left before may hand the keyboard on by its own rule: given again then.
        for (int vez = 0; vez < 3 && !c->hasFocus(); ++vez) {
            c->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
        }
        return c->hasFocus();
    }
    void sai(QComboBox* c) {
        QTest::keyClick(c, Qt::Key_Tab);
        QTest::qWait(20);
        QApplication::processEvents();
    }
    // The refusals among the messages shown since `antes`: those naming every choice (a window's
    // own messages, such as a payment window's "the whole total is booked", are not counted).
    int recusas(QComboBox* c, size_t antes) const {
        int n = 0;
        for (const QString& m : d_.textos().mid(qsizetype(antes))) {
            bool todas = true;
            for (int i = 0; i < c->count() && todas; ++i) todas = m.contains(c->itemText(i));
            n += todas;
        }
        return n;
    }
    // The refusal just shown: one message naming every choice, the box keeping the keyboard and
    // the text.
    QStringList recusada(QComboBox* c, size_t antes, const QString& texto) {
        QStringList f;
        if (const int n = recusas(c, antes); n != 1) f << QStringLiteral("%1 refusals").arg(n);
        if (!c->hasFocus()) f << QStringLiteral("focus moved");
        if (c->currentText() != texto) f << QStringLiteral("text became \"%1\"").arg(c->currentText());
        return f;
    }

    void confere(QWidget* janela, QComboBox* c, const QString& nome) {
        const QPointer<QWidget> j = janela;
        const QPointer<QComboBox> caixa = c;
        QStringList opcoes;
        for (int i = 0; i < c->count(); ++i) opcoes << c->itemText(i);
        const QString original = c->currentText();
        const auto falha = [&](const QString& caso, const QStringList& f) {
            if (!f.isEmpty()) achados << QStringLiteral("%1 %2: %3 [%4]").arg(nome, caso, f.join(QStringLiteral(", ")), d_.textos().join(u'|'));
        };
        if (!foca(janela, c)) {
            achados << nome + QStringLiteral(": the box could not be given the keyboard");
            return;
        }
        // Each option typed in capitals without its accents, and a beginning of one option alone,
        // pasted: Tab keeps the option as the list spells it.
        for (int i = 0; i < opcoes.size() && j && caixa; ++i) {
            for (const QString& texto : {semAcentoMaiusculo(opcoes[i]), inicioUnico(opcoes, i)}) {
                if (texto.isEmpty() || !j || !caixa || !foca(janela, c)) continue;
                const size_t antes = d_.mensagens.size();
                c->lineEdit()->selectAll();
                if (texto.size() < opcoes[i].size()) c->setEditText(texto);
                else QTest::keyClicks(c, texto);
                sai(c);
                if (!caixa) break;
                QStringList f;
                if (c->currentText() != opcoes[i]) f << QStringLiteral("became \"%1\"").arg(c->currentText());
                if (recusas(c, antes) != 0) f << QStringLiteral("refused");
                falha(QStringLiteral("\"%1\"").arg(texto), f);
            }
        }
        if (!j || !caixa) {
            achados << nome + QStringLiteral(": the window closed");
            return;
        }
        // Any other text is refused when the box is left...
        const QString fora = QStringLiteral("Zzq");
        foca(janela, c);
        c->setEditText(fora);
        size_t antes = d_.mensagens.size();
        sai(c);
        if (caixa) falha(QStringLiteral("left with \"Zzq\""), recusada(c, antes, fora));
        // ...and when a save starts while the box has the keyboard: nothing is written.
        const auto arquivos = cabecalhos(pasta_);
        for (const Qt::Key k : {Qt::Key_F2, Qt::Key_Return}) {
            if (!j || !caixa || !foca(janela, c)) break;
            c->setEditText(fora);
            antes = d_.mensagens.size();
            QTest::keyClick(c, k);
            QApplication::processEvents();
            if (j && caixa) falha(k == Qt::Key_F2 ? QStringLiteral("F2") : QStringLiteral("Enter"), recusada(c, antes, fora));
        }
        // (A click that went through may close the window or open another: each is guarded.)
        std::vector<QPointer<Figura>> figuras;
        if (j)
            for (Figura* b : janela->findChildren<Figura*>()) figuras.emplace_back(b);
        for (const QPointer<Figura>& b : figuras) {
            if (!j || !caixa || !foca(janela, c)) break;
            if (!b || !b->isVisible() || !b->isEnabled()) continue;
            c->setEditText(fora);
            antes = d_.mensagens.size();
            QTest::mouseClick(b, Qt::LeftButton);
            QApplication::processEvents();
            if (j && caixa && b) falha(QStringLiteral("picture %1").arg(b->objectName()), recusada(c, antes, fora));
        }
        if (cabecalhos(pasta_) != arquivos) achados << nome + QStringLiteral(": a refused save wrote to a file");
        if (!j || !caixa) {
            achados << nome + QStringLiteral(": the window closed");
            return;
        }
        // Left as it came, or with an option, so that leaving it raises nothing.
        c->setEditText(opcaoDigitada(opcoes, original) >= 0 || original.isEmpty() ? original : opcoes.first());
        if (!confereEscolha(c)) c->setEditText(opcoes.first());
        d_.mensagens.clear();
    }

    test::ScriptedDialogs& d_;
    QString pasta_;
};

// Boxes with a list that take any text, and why.
const std::map<QString, QString>& livresPrevistas() {
    static const std::map<QString, QString> m{
        {"pedido_grava.ff3", "a descrição da parcela: a lista só sugere"},
        {"pedido_grava.OO15", "as condições de pagamento do pedido: texto livre"},
        {"caixa_grava.A4", "a forma de um lançamento do caixa: opcional, aceita qualquer texto"},
    };
    return m;
}

}  // namespace

TEST(ListasFixas, EveryFixedListTakesOnlyItsOptionsOnEveryPath) {
    test::Shell t;
    registraTodasAsTelas();
    Varredura v(t.dialogos(), t.amb.pasta());
    t.dialogos().aoModal = [&](QWidget* w) {
        w->show();
        QApplication::processEvents();
        v.examina(w);
    };
    test::percorreTelas(t.dialogos(), [&](QWidget* j) { v.examina(j); });
    // The payment windows, opened from their screens' keys.
    for (const std::function<Form*()>& abre : std::vector<std::function<Form*()>>{
             [] { return &form<venda_fecha>(); },
             [] {
                 ordemdeservico_fecha& f = form<ordemdeservico_fecha>();
                 f.abrePara(QStringLiteral("000001"), QStringLiteral("10,00"), Carimbo());
                 return &f;
             },
             [] { return &form<estoque_pagamento>(); }, [] { return &form<nfce_cpf>(); }}) {
        Form* f = abre();
        poeNaFrente(f);
        QApplication::processEvents();
        v.examina(f);
        test::fechaTudo();
    }
    for (const char* n : {"estoque_grava.A3", "estoque_pagamento.A1", "pedido_grava.OO1", "pedido_grava.ff4", "pedido.a1",
                          "receber_grava.a2", "pagar_grava.a2", "caixa_grava.A1", "venda_fecha.A1",
                          "ordemdeservico_fecha.a1", "produtos_grava.A9", "produtos_grava.a7", "usuarios_grava.a2",
                          "empresa.amb", "empresa.tc", "empresa.CboUTC", "nfce_cpf.A14"})
        EXPECT_TRUE(v.vistas.contains(QString::fromLatin1(n)))
            << n << " not reached; reached: " << QStringList(v.vistas.values()).join(u' ').toStdString();
    for (const QString& l : v.livres)
        EXPECT_TRUE(livresPrevistas().count(l)) << l.toStdString() << " takes free text: declare its list or name it here";
    EXPECT_TRUE(v.achados.isEmpty()) << v.achados.join(u'\n').toStdString();
}
