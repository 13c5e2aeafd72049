#pragma once

#include "platform/dataset/DataSet.h"

#include <initializer_list>
#include <vector>

namespace velmora {

// While a list prints: the controls of the datasets go off and the list's after-scroll
// handler aside, so that walking the rows redraws nothing and moves no page; on every way out
// they are as before. Null datasets are skipped, each dataset counted once.
class PrintScope {
public:
    PrintScope(DataSet* list, std::initializer_list<DataSet*> others);
    ~PrintScope();
    PrintScope(const PrintScope&) = delete;
    PrintScope& operator=(const PrintScope&) = delete;

private:
    DataSet* m_list = nullptr;
    DataSetEvents::Handler m_afterScroll;
    std::vector<DataSet*> m_disabled;
};

} // namespace velmora
