#include "shell/inicia.h"

#include "common/forms.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace cavoro {

int iniciaPrograma(QApplication& app) {
    instalaComportamentoDosForms();
    auto* w = new Form(QStringLiteral("inicio"));
    w->setWindowTitle(QStringLiteral("Cavoro"));
    auto* l = new QVBoxLayout(w);
    l->addWidget(new QLabel(QStringLiteral("Cavoro"), w));
    w->resize(800, 600);
    centraliza(w);
    w->show();
    return app.exec();
}

}  // namespace cavoro
