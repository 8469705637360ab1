#include "agenda/arquivos.h"

namespace cavoro::arq {

const FileLayout& cavoro16() {
    static const FileLayout f{"cavoro16.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"cd", Kind::Code},
             {"data", Kind::Date},
             {"hora", Kind::Text},
             {"cliente", Kind::Text},
             {"fone", Kind::Text},
             {"tarefa", Kind::Memo}},
            .indexes = {{"data"}, {"cd"}}},
         // The highest code ever given: a deleted appointment's code is never given again, so a
         // screen still showing it can never save over, or delete, another appointment.
         Table{.name = "numeracao", .columns = {{"ultimo", Kind::Code}}, .indexes = {}, .oneRow = true,
               .firstRow = {{"ultimo", QString()}}}}};
    return f;
}

}  // namespace cavoro::arq
