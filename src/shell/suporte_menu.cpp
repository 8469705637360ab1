/*
 * Builds the support menu from a table of actions. The four page commands look up their address
 * when used and go through the confirmed opener. The Backup command opens its screen by registered
 * name and then unloads this menu, while the import has a key and a screen name but no button name
 * or caption. The load step centres the window and fills in the company name.
 */
#include "shell/suporte_menu.h"

#include "settings/configuracoes.h"
#include "common/ui/telas.h"
#include "settings/enderecos.h"
#include "shell/totais.h"

#include <QKeyEvent>

namespace cavoro {

suporte_menu::suporte_menu() : MenuBase(QStringLiteral("suporte_menu"), QStringLiteral("Suporte"), 16545, 10785) {
    escDescarrega = true;
    // The support pages ask the internet question first; the backup screen replaces the menu.
    const auto pagina = [](Endereco e) {
        return [e] {
            abrePaginaConfirmada(endereco(e));
            return false;
        };
    };
    montaComandos({
        {QStringLiteral("Image4"), QStringLiteral("Vídeo Aulas"), Qt::Key_F1, {}, false, {}, {}, pagina(Endereco::Treinamento)},
        {QStringLiteral("Image3"), QStringLiteral("Chamado Técnico"), Qt::Key_F2, {}, false, {}, {}, pagina(Endereco::Chamado)},
        {QStringLiteral("Image5"), QStringLiteral("Chat"), Qt::Key_F3, {}, false, {}, {}, pagina(Endereco::Chat)},
        {QStringLiteral("Image7"), QStringLiteral("Dúvidas Frequentes"), Qt::Key_F4, {}, false, {}, {}, pagina(Endereco::Duvidas)},
        {QStringLiteral("Image11"), QStringLiteral("Backup"), Qt::Key_F6, {}, false, {}, {}, [this] {
             // The order matters: the menu unloads only after the backup screen has opened, so a
             // failed opening leaves it in place. Nothing of the menu is used after descarrega().
             if (!abreTela(QStringLiteral("suporte_backup"))) return false;
             descarrega();
             return true;
         }},
        {{}, {}, Qt::Key_F10, {}, false, QStringLiteral("importacao")},
    });
    montaSuporte();
    Image4 = figuraDe(QStringLiteral("Image4"));
    Image3 = figuraDe(QStringLiteral("Image3"));
    Image5 = figuraDe(QStringLiteral("Image5"));
    Image7 = figuraDe(QStringLiteral("Image7"));
    Image11 = figuraDe(QStringLiteral("Image11"));
}

void suporte_menu::carrega() {
    centraliza(this);
    preencheNome([] { return leEmpresa()[QStringLiteral("nome")]; });
}

}  // namespace cavoro
