#include "shell/suporte_menu.h"

#include "settings/configuracoes.h"
#include "shell/abridores.h"
#include "shell/enderecos.h"
#include "shell/totais.h"

#include <QKeyEvent>

namespace cavoro {

suporte_menu::suporte_menu() : MenuBase(QStringLiteral("suporte_menu"), QStringLiteral("Suporte"), 16545, 10785) {
    Image4 = botao(QStringLiteral("Image4"), QStringLiteral("Vídeo Aulas"), QStringLiteral("F1"), 0);
    Image3 = botao(QStringLiteral("Image3"), QStringLiteral("Chamado Técnico"), QStringLiteral("F2"), 1);
    Image5 = botao(QStringLiteral("Image5"), QStringLiteral("Chat"), QStringLiteral("F3"), 2);
    Image7 = botao(QStringLiteral("Image7"), QStringLiteral("Dúvidas Frequentes"), QStringLiteral("F4"), 3);
    Image11 = botao(QStringLiteral("Image11"), QStringLiteral("Backup"), QStringLiteral("F6"), 4);
    dicaEsc(5);
    // The company name stands on the light band of the top bar, in dark grey.
    nome->setStyleSheet(QStringLiteral("color: #404040; font: bold 15.75pt 'Verdana'; background: #e6e6e6;"));
    barra->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, x2:1, stop:0 #1f3b63, stop:0.263 #1f3b63,"
                                        " stop:0.264 #e6e6e6, stop:1 #e6e6e6); color: white; font: bold 14pt 'Verdana';"));
    barra->setText(QString());
    auto* fecha = new QLabel(QStringLiteral("x"), barra);
    fecha->setGeometry(px(3960), px(60), px(360), px(400));
    fecha->setStyleSheet(QStringLiteral("color: white; font: bold 14pt 'Verdana'; background: transparent;"));
    fecha->setAttribute(Qt::WA_TransparentForMouseEvents);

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
    if (abreSuporteBackup()) descarrega();
}

void suporte_menu::importacao() { abreImportacao(); }

}  // namespace cavoro
