// Configuration tables: typed, read-only rows keyed by an integer id, filled from one JSON text by
// the concrete table's Deserialize (the layout is the table's own). The base of every table and of
// every row; ConfigKit makes and keeps the tables. Main thread only.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

class TableItemBase {
public:
    virtual ~TableItemBase() = default;
};

class TableBase {
public:
    TableBase() = default;
    virtual ~TableBase() = default;

    // Parses the whole text of the table's asset and fills the rows; throws on text it cannot read.
    virtual void Deserialize(const std::string& jsonData) = 0;

    std::map<int, std::shared_ptr<TableItemBase>>& GetDataDic() { return _dataDic; }

    // The row as TItem: none (and an error) when the id is missing, none when the row is another type.
    template <class TItem> std::shared_ptr<TItem> GetItem(int id) const {
        auto it = _dataDic.find(id);
        if (it == _dataDic.end()) {
            LogMissing(id);
            return nullptr;
        }
        return std::dynamic_pointer_cast<TItem>(it->second);
    }

    // The readable name of a type ("ns::Table").
    static std::string TypeName(const std::type_info& type);

protected:
    std::map<int, std::shared_ptr<TableItemBase>> _dataDic;

private:
    void LogMissing(int id) const;
};
