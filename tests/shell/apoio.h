#pragma once
// What the shell's form tests share: the openers and the browser taken over by recorders, keys and
// clicks sent to a form, and every menu unloaded at the end.
#include "common/ui/forms.h"
#include "registers/arquivos.h"
#include "settings/arquivos.h"
#include "common/ui/rights.h"
#include "common/ui/telas.h"
#include "shell/cadastros.h"
#include "settings/enderecos.h"
#include "shell/financeiro.h"
#include "shell/operacional.h"
#include "common/ui/principal.h"
#include "shell/relatorios.h"
#include "shell/suporte_menu.h"
#include "shell/totais.h"
#include "shell/vendas_menu.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>

namespace cavoro::test {

// Every opener and the browser recorded; the main window's show counted. All given back at the end.
struct Registro {
    QStringList abertos;  // target forms, in order
    bool resposta = true; // whether the openers say a screen was shown
    QList<QUrl> paginas;
    int principal = 0;

    Registro() {
        defineInterceptadorAbridores([this](const QString& a) {
            abertos << a;
            return resposta;
        });
        defineSaidas({[this](const QUrl& u) { paginas << u; }, {}, {}});
        defineMostraPrincipal([this] { ++principal; });
    }
    ~Registro() {
        defineInterceptadorAbridores(nullptr);
        defineSaidas({});
        defineMostraPrincipal(nullptr);
        defineNomeDoPrincipal(nullptr);
        descarrega<vendas_menu>();
        descarrega<financeiro>();
        descarrega<cadastros>();
        descarrega<operacional>();
        descarrega<relatorios>();
        descarrega<suporte_menu>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        cursorNormal();
    }
};

inline void tecla(QWidget& w, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

inline void clica(QWidget* w, QPointF p = {3, 3}, Qt::MouseButton b = Qt::LeftButton) {
    QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), b, b, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

inline bool ampulhetaAtiva() { return QApplication::overrideCursor() != nullptr; }

// A signed-in user with the given rights rows (area, "ACESSO", permission).
inline void entra(const QString& usuario, const std::vector<std::pair<QString, QString>>& acessos) {
    std::vector<Direito> g;
    for (const auto& [area, perm] : acessos) g.push_back({area, QStringLiteral("ACESSO"), perm});
    Sessao::atual().defineUsuario(usuario);
    Sessao::atual().preencheGrade(std::move(g));
}

}  // namespace cavoro::test
