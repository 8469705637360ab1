#pragma once
// The user list: every user once (name, status, code), a search by part of the name, the editor
// opened from the edit picture, a user deleted with all of their rights rows from the delete one.
#include "common/ui/forms.h"
#include "common/ui/moldura.h"

class QLabel;
class QLineEdit;

namespace cavoro {

class usuarios_inicial : public FormConfiguracao {
    Q_OBJECT
public:
    usuarios_inicial();
    void carrega() override;

    QLineEdit* A1;  // search box
    Grade* Grid1;
    QLabel* nr;     // users listed
    Figura* Image10;  // Pesquisa
    Figura* Image12;  // Ver todos
    Figura* Image14;  // Novo Cadastro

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
    bool buscou_ = false;  // the list on screen: a search for busca_, else every user
    QString busca_;
};

}  // namespace cavoro
