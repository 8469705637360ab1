#include "shell/suporte_menu.h"

#include "settings/configuracoes.h"
#include "common/ui/telas.h"
#include "settings/enderecos.h"
#include "shell/totais.h"

#include <QKeyEvent>

namespace cavoro {

suporte_menu::suporte_menu() : MenuBase(QStringLiteral("suporte_menu"), QStringLiteral("Suporte"), 16545, 10785) {
    montaSuporte(Image4, Image3, Image5, Image7, Image11);

    NR = new QLineEdit(this);
    NR->setObjectName(QStringLiteral("NR"));
    NR->setGeometry(-px(3000), -px(3000), px(1200), px(300));

    connect(Image4, &QPushButton::clicked, this, &suporte_menu::videoAulas);
    connect(Image3, &QPushButton::clicked, this, &suporte_menu::chamado);
    connect(Image5, &QPushButton::clicked, this, &suporte_menu::chat);
    connect(Image7, &QPushButton::clicked, this, &suporte_menu::duvidas);
    connect(Image11, &QPushButton::clicked, this, &suporte_menu::backup);
}

void suporte_menu::carrega() {
    centraliza(this);
    preencheNome([] { return leEmpresa()[QStringLiteral("nome")]; });
}

bool suporte_menu::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1: videoAulas(); return true;
    case Qt::Key_F2: chamado(); return true;
    case Qt::Key_F3: chat(); return true;
    case Qt::Key_F4: duvidas(); return true;
    case Qt::Key_F6: backup(); return true;
    case Qt::Key_F10: importacao(); return true;
    case Qt::Key_Escape: descarrega(); return true;
    default: return false;
    }
}

void suporte_menu::videoAulas() { abrePaginaConfirmada(endereco(Endereco::Treinamento)); }
void suporte_menu::chamado() { abrePaginaConfirmada(endereco(Endereco::Chamado)); }
void suporte_menu::chat() { abrePaginaConfirmada(endereco(Endereco::Chat)); }
void suporte_menu::duvidas() { abrePaginaConfirmada(endereco(Endereco::Duvidas)); }

void suporte_menu::backup() {
    if (abreTela(QStringLiteral("suporte_backup"))) descarrega();
}

void suporte_menu::importacao() { abreTela(QStringLiteral("importacao")); }

}  // namespace cavoro
