#pragma once
#include <map>
// The user editor: one user's own data, password and rights grid, saved as one row per line of
// the rights list; first, previous, next and last step through the users in code order.
#include "common/cadastro.h"
#include "common/ui/forms.h"
#include "common/ui/moldura.h"

#include "common/ui/rights.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace cavoro {

class usuarios_grava : public FormConfiguracao {
    Q_OBJECT
public:
    usuarios_grava();
    void carrega() override;

    QLabel* NR;  // the user's code; empty for a new user
    QLineEdit* A1;
    QComboBox* a2;
    QLineEdit* A3;
    QLineEdit *C1, *C2;
    QLineEdit *Z1, *Z2, *Z3, *Z4, *Z5, *Z6, *Z7;
    Grade* Grid1;
    Figura *Command9, *Command10, *Command11, *Command12;  // first, previous, next, last
    Figura* Image6;  // save

    void busca();
    void limpa();
    void grava();
    void alterna(int linha);
    void navega(Movimento m);  // Command9 .. Command12
    void saiDoCpf();


protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void listaNova();
    void mostra(const std::vector<Direito>& linhas);
    // The user shown as busca() loaded it or the last save stored it: a save replaces its rows
    // only while they are still so. A deletion of it (the list's) clears the editor.
    Carimbo carimbo_;
    ObservacaoApagados apagados_{carimbo_, [this] { limpa(); }};
    // The commissions and the admission date as stored and as their boxes showed them once
    // loaded: a box still showing that keeps the stored value (an empty one stays empty).
    struct Carregado {
        QString armazenado, mostrado;
    };
    std::map<const QLineEdit*, Carregado> carregados_;
    bool intocada(const QLineEdit* caixa) const;
    QString valorDe(const QLineEdit* caixa) const;
};

}  // namespace cavoro
