#pragma once
// The user list: every user once (name, status, code), a search by part of the name, the editor
// opened from the edit picture, a user deleted with all of their rights rows from the delete one.
#include "common/forms.h"
#include "shell/menulateral.h"

class QLabel;
class QLineEdit;

namespace cavoro {

class usuarios_inicial : public Form {
    Q_OBJECT
public:
    usuarios_inicial();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    QLineEdit* A1;  // search box
    Grade* Grid1;
    QLabel* nr;     // users listed
    QLabel* nome;
    Figura* Image10;  // Pesquisa
    Figura* Image12;  // Ver todos
    Figura* Image14;  // Novo Cadastro
    QLabel* Image1;   // banner: closes the list
    MenuLateral* lado;  // side menu (Image4 ... Image9)

    void primeiroPreenchimento();
    void pesquisa();
    void verTodos();
    void novo();
    void duploClique(int linha, int coluna);


protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void preenche(bool busca);
    bool jaPreenchido_ = false;
};

}  // namespace cavoro
