#pragma once
// The appointment list "Agenda": today's appointments when it opens, then a period, a part of the
// client's name or all of them; a double click on the edit picture opens the appointment in the
// editor, on the delete picture deletes it; "Novo Cadastro" opens the editor for a new one.
#include "agenda/agenda_regras.h"
#include "common/ui/cabecalhoperiodo.h"
#include "common/ui/cadastro_telas.h"

#include <QHash>

namespace cavoro {

class agenda_inicial : public TelaCadastro {
    Q_OBJECT
public:
    agenda_inicial();
    void carrega() override;

    void listaPeriodo();  // Image10
    void listaTodos();    // Image12
    void listaNome();     // Image13
    void novo();          // Image14
    void duploClique(int linha, int coluna);

    QLineEdit *D1, *D2;
    QPushButton *Command25, *Command1;
    Figura* Image10;
    QLineEdit* A1;
    Figura *Image13, *Image12, *Image14;
    Grade* Grid1;
    QLabel* nr;

private:
    // Lists with `l` and keeps it: brought back after the file changed, the screen lists again so.
    void lista(std::function<std::vector<agenda::Compromisso>()> l, bool listrada);
    std::function<std::vector<agenda::Compromisso>()> listagem_;
    bool listrada_ = true;
    void mostraLista(const std::vector<agenda::Compromisso>& l, bool listrada);
    CabecalhoPeriodo* cabecalho;
    // The listed appointments by code, as read: a deletion goes ahead only while the stored row
    // is still the one listed.
};

// Shows the list (loading it the first time) in front.
void mostraAgendaInicial();
// Shows the editor: modally and as it is for a new appointment, or without blocking with `cd`.
// `linha`: the row a list showed (an old file may hold one code on two rows).
void mostraAgendaGrava(const QString& cd = {}, qint64 linha = 0);

}  // namespace cavoro
