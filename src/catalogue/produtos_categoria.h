#pragma once
// The small registers of category and subcategory names, shown modally by the product editor.
// Each lists the names, adds a typed name, deletes one on a double click, and on closing hands
// the name in its box to the editor's box.
#include "common/carimbo.h"
#include "common/ui/forms.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace cavoro {

// What the two name registers share: the name box, the list, the save and close pictures, and the
// hand-over of the name to the product editor's box on closing (its picture or Esc).
class RegistroDeNomes : public Form {
    Q_OBJECT
public:
    using Form::Form;
    bool teclaForm(QKeyEvent* e) override;
    void fecha();  // Image7 or Esc

    // The product editor's box that the register rewrites and hands the name to.
    QPointer<QComboBox> alvo;

    QComboBox* a1 = nullptr;
    Figura* Image2 = nullptr;
    Figura* Image7 = nullptr;
    Grade* Grid1 = nullptr;

protected:
    // The frame at `largura` x `altura` twips: the band with the title, the body's margins. Returns
    // the body, to which montaNome adds the name row, the list and the hint below it.
    QVBoxLayout* montaFrame(const QString& titulo, int largura, int altura);
    void montaNome(QVBoxLayout* corpo, const QString& legenda, const QStringList& titulosGrade);
    // The lists again (the editor's box too when `refaz`).
    virtual void enche(bool refaz) = 0;
    // The name box and the editor's box take `nomes`; the grid takes `linhas`.
    void mostra(const QStringList& nomes, const std::vector<QStringList>& linhas, const std::vector<Carimbo>& carimbos, bool refaz);
    // Runs a save or delete; when it went through, the lists are filled again and the focus goes
    // back to the name box (after the success message when `avisa`).
    void altera(const std::function<void()>& acao, bool avisa);
    bool eventFilter(QObject* o, QEvent* e) override;
};

class produtos_categoria : public RegistroDeNomes {
    Q_OBJECT
public:
    produtos_categoria();
    void carrega() override;

    void grava();                 // Image2
    void apaga(int linha);        // double click on Grid1

protected:
    void enche(bool refaz) override;
};

class produtos_subcategoria : public RegistroDeNomes {
    Q_OBJECT
public:
    produtos_subcategoria();
    void carrega() override;

    void grava();
    void apaga(int linha);

    QComboBox* X = nullptr;   // the category of a new subcategory

protected:
    void enche(bool refaz) override;
};

}  // namespace cavoro
