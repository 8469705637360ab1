/*
 * Gives the shell's form tests a controlled start, rows to work on and ways to drive the windows.
 * Shell replaces the outside actions with recorders for as long as it lives, and its destructor
 * unloads the forms before giving those actions back. The row helpers write straight into the data
 * files, while usuario goes through the same saving function as the program. percorreTelas ties
 * the window helpers together: it opens each registered screen, has it examined and closes
 * everything before the next.
 */
#include "apoio_inicio.h"

#include "accounts/arquivos.h"
#include "agenda/arquivos.h"
#include "common/ui/forms.h"
#include "common/ui/telas.h"
#include "registers/arquivos.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "settings/usuarios.h"
#include "shell/avisomsn.h"
#include "shell/cadastros.h"
#include "shell/financeiro.h"
#include "shell/operacional.h"
#include "shell/vendas_menu.h"
#include "shell/inicia.h"
#include "shell/inicio.h"
#include "shell/inicio_regras.h"
#include "shell/login.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace cavoro::test {

// The recorders capture this, so they must be removed before the object goes; the destructor does
// that.
Shell::Shell(const QDateTime& agora) : amb(agora) {
    defineSaidas({[this](const QUrl& u) { enderecos.push_back(u); },
                  [this](const QString& p, const QStringList& a) {
                      // The program comes first and its arguments follow in one list; returning
                      // true tells the caller that it was started.
                      programas.push_back(QStringList{p} + a);
                      return true;
                  },
                  [this] { ++encerramentos; }});
    // Fixes the format whatever the machine's locale: the default day reads 17/12/2026.
    injetaDataCurta([](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); });
}

Shell::~Shell() {
    descarrega<avisomsn>();
    descarrega<login>();
    descarrega<inicia>();
    descarrega<inicio>();
    // The menus the window's keys opened.
    descarrega<vendas_menu>();
    descarrega<financeiro>();
    descarrega<cadastros>();
    descarrega<operacional>();
    // Runs the deletions still pending, since no event loop may turn before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    cursorNormal();
    // Comes after the unloading, so an outside action asked for by a closing form is still
    // recorded instead of run.
    defineSaidas({});
    injetaDataCurta({});
}

// Writes one sale as linhas rows sharing doc, date and total, with codigo counting from 1. Three
// rows of a sale of "50,00" each hold "50,00": the total is repeated, not divided.
void venda(const QString& doc, const QVariant& data, const QString& total, int linhas) {
    Db db = Db::open(arq::cavoro13());
    for (int i = 0; i < linhas; ++i)
        db.insert(QStringLiteral("cada"), {{QStringLiteral("doc"), doc}, {QStringLiteral("data"), data},
                                           {QStringLiteral("codigo"), QString::number(i + 1)},
                                           {QStringLiteral("totalorca"), total}});
}

// Same layout as venda, with the whole total repeated in vv5 on each row.
void ordem(const QString& cd, const QVariant& data, const QString& total, int linhas) {
    Db db = Db::open(arq::cavoro14());
    for (int i = 0; i < linhas; ++i)
        db.insert(QStringLiteral("cada"), {{QStringLiteral("CD"), cd}, {QStringLiteral("data"), data},
                                           {QStringLiteral("codigo"), QString::number(i + 1)},
                                           {QStringLiteral("vv5"), total}});
}

void conta(const QVariant& vencimento, const QString& situacao, const QString& valor) {
    Db db = Db::open(arq::cavoro8());
    db.insert(QStringLiteral("cada"),
              {{QStringLiteral("a1"), vencimento}, {QStringLiteral("a2"), situacao}, {QStringLiteral("a4"), valor}});
}

void compromisso(const QVariant& data) {
    Db db = Db::open(arq::cavoro16());
    db.insert(QStringLiteral("cada"), {{QStringLiteral("data"), data}});
}

void cliente(const QString& d, const QString& m) {
    Db db = Db::open(arq::cavoro2());
    db.insert(QStringLiteral("cada"), {{QStringLiteral("d"), d}, {QStringLiteral("m"), m}});
}

QString usuario(const QString& nome, const QString& senha, const QString& status,
                const std::vector<std::tuple<QString, QString, QString>>& mudancas) {
    Usuario u;
    u.a1 = nome;
    u.a2 = status;
    u.a3 = hashSenhaUsuario(senha);
    std::vector<Direito> d = listaDireitos();
    // Area and operation must both match exactly; a change that matches no row has no effect, and
    // of two for the same right the later one stays.
    for (const auto& [m, o, p] : mudancas)
        for (Direito& x : d)
            if (x.modulo == m && x.operacao == o) x.permissao = p;
    return gravaUsuario(u, d);
}

void fechaTudo() {
    for (QWidget* j : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Form*>(j); f && f->isVisible()) f->descarrega();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A tab page's parent is the stack inside the QTabWidget, so the tab widget is looked for two
// levels up. The climb goes on to the window, which also turns the outer tabs when they are
// nested.
void mostraAbaDe(QWidget* w) {
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (QWidget* pai = p->parentWidget(); pai)
            if (auto* abas = qobject_cast<QTabWidget*>(pai->parentWidget())) abas->setCurrentWidget(p);
    QApplication::processEvents();
}

void percorreTelas(ScriptedDialogs& d, const std::function<void(QWidget*)>& examina) {
    // (What the examination does may close windows: each is guarded.)
    const auto abertas = [&] {
        // The list is taken before anything is examined, and a QPointer turns null when its window
        // is deleted, so closed windows are skipped.
        std::vector<QPointer<QWidget>> janelas;
        for (QWidget* j : QApplication::topLevelWidgets()) janelas.emplace_back(j);
        for (const QPointer<QWidget>& j : janelas)
            if (j && j->isVisible() && qobject_cast<Form*>(j)) examina(j);
    };
    for (const QString& nome : telasRegistradas()) {
        // Refilled for each screen, so answers left over from one never reach the next.
        d.respostas = std::deque<bool>(8, false);
        d.entradas = std::deque<std::optional<QString>>(8, std::nullopt);
        abreTela(nome);
        QApplication::processEvents();
        abertas();
        // The prefix "Nov" also covers "Nova". Only the first such visible button of each form is
        // clicked, and the examination after it takes in the list window again along with the
        // editor.
        for (QWidget* j : QApplication::topLevelWidgets())
            if (j && j->isVisible() && qobject_cast<Form*>(j))
                for (QPushButton* b : j->findChildren<QPushButton*>())
                    if (b->isVisible() && b->text().startsWith(QStringLiteral("Nov"))) {
                        b->click();
                        // The editor brings itself to the front: that settles before its boxes are tried.
                        QTest::qWait(200);
                        abertas();
                        break;
                    }
        fechaTudo();
    }
}

}  // namespace cavoro::test
