/*
 * Builds the window the settings forms sit in: a banner across the top and, below it, a row that
 * starts with the side menu. Keys go to that menu, and a press on the banner ends in `descarrega`.
 * A derived form adds its own content to `corpo` after this constructor has run.
 */
#include "settings/moldura.h"

#include <QEvent>
#include <QVBoxLayout>

namespace cavoro {

FormConfiguracao::FormConfiguracao(const QString& nomeForm, const QString& titulo, MenuLateral::Variante variante)
    : Form(nomeForm) {
    Form* form = this;
    FormConfiguracao& m = *this;
    form->setWindowTitle(titulo);
    form->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    auto* raiz = new QVBoxLayout(form);
    raiz->setContentsMargins(0, 0, 0, 8);

    m.Image1 = new QLabel(form);
    m.Image1->setObjectName(QStringLiteral("Image1"));
    m.Image1->setFixedHeight(56);
    m.Image1->setStyleSheet(QStringLiteral("background-color: #0b2a5b;"));
    m.Image1->setCursor(Qt::PointingHandCursor);
    auto* faixa = new QHBoxLayout(m.Image1);
    auto* rotulo = new QLabel(titulo, m.Image1);
    QFont ft = rotulo->font();
    ft.setPointSize(16);
    ft.setBold(true);
    rotulo->setFont(ft);
    m.nome = new QLabel(m.Image1);
    m.nome->setObjectName(QStringLiteral("nome"));
    m.nome->setFont(ft);
    auto* dica = new QLabel(QStringLiteral("Esc - volta"), m.Image1);
    auto* fecha = new QLabel(QStringLiteral("✕"), m.Image1);
    // The labels let mouse events through, so a press on the text or on the ✕ lands on `Image1`,
    // the one widget the event filter watches.
    for (QLabel* l : {rotulo, m.nome, dica, fecha}) {
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    faixa->addWidget(rotulo);
    faixa->addSpacing(30);
    faixa->addWidget(m.nome);
    faixa->addStretch();
    faixa->addWidget(dica);
    faixa->addSpacing(16);
    faixa->addWidget(fecha);
    m.Image1->installEventFilter(form);
    raiz->addWidget(m.Image1);

    m.corpo = new QHBoxLayout;
    raiz->addLayout(m.corpo, 1);
    m.lado = new MenuLateral(form, variante);
    m.corpo->addWidget(m.lado, 0, Qt::AlignTop);
}

bool FormConfiguracao::teclaForm(QKeyEvent* e) { return lado->tecla(e); }

// The press is consumed by returning true. A form that overrides this filter must pass on what it
// does not handle, or the banner stops responding.
bool FormConfiguracao::eventFilter(QObject* o, QEvent* e) {
    if (o == Image1 && e->type() == QEvent::MouseButtonPress) {
        descarrega();
        return true;
    }
    return Form::eventFilter(o, e);
}

}  // namespace cavoro
