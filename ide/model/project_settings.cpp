/*
 * Keeps editable copies of the project's name, project file and entries, plus the open source
 * files, that the dialog changes freely. Every add goes through AddRow, so each list holds
 * distinct texts. Apply checks name and path, rewrites relative rows for the project file's new
 * folder, and only then replaces the project's contents.
 */
#include "ide/model/project_settings.hpp"

#include <algorithm>

#include "ide/model/full_name.hpp"
#include "ide/model/workspace_trees.hpp"

namespace ide {

const char kEmptyNameOrPathText[] = "工程名或工程路径不能为空!";

namespace {

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // A name at the root, such as "/x.prj", gives an empty folder, the same as a name with no
    // slash.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

std::string FileTitle(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    // The dot must not be the first character, so ".profile" stays whole, while "a.b.e" becomes
    // "a.b".
    if (dot != std::string::npos && dot > 0)
        file.erase(dot);
    return file;
}

CProjectSettingsModel::CProjectSettingsModel(CQuvProject& project, const CQuvFileList& openFiles, bool createMode)
    : project_(project), openFiles_(openFiles), createMode_(createMode)
{
    Fill();
}

void CProjectSettingsModel::Fill()
{
    path = project_.GetPath();
    name = project_.GetName();
    projectRows.clear();
    openRows.clear();
    for (int i = 0; i < project_.GetCount(); ++i)
        AddRow(projectRows, project_.GetAt(i));
    // Only open files that IsSourceName accepts become open rows.
    for (int i = 0; i < openFiles_.GetCount(); ++i)
        if (IsSourceName(openFiles_.GetAt(i)))
            AddRow(openRows, openFiles_.GetAt(i));
}

void CProjectSettingsModel::AddRow(std::vector<std::string>& rows, const std::string& text)
{
    if (std::find(rows.begin(), rows.end(), text) == rows.end())
        rows.push_back(text);
}

void CProjectSettingsModel::AddProjectRows(const std::vector<std::string>& paths)
{
    for (const std::string& p : paths)
        AddRow(projectRows, p);
}

void CProjectSettingsModel::RemoveProjectRows(const std::vector<int>& selected)
{
    std::vector<std::string> texts;
    // The texts are gathered before any erase, because erasing by index would shift the rows later
    // indices point to; indices out of range are ignored.
    for (int index : selected)
        if (index >= 0 && index < static_cast<int>(projectRows.size()))
            texts.push_back(projectRows[index]);
    for (const std::string& text : texts)
        projectRows.erase(std::remove(projectRows.begin(), projectRows.end(), text), projectRows.end());
}

void CProjectSettingsModel::AddSelectedOpenRows(const std::vector<int>& selected)
{
    for (int index : selected)
        if (index >= 0 && index < static_cast<int>(openRows.size()))
            AddRow(projectRows, openRows[index]);
}

void CProjectSettingsModel::AddAllOpenRows()
{
    for (const std::string& row : openRows)
        AddRow(projectRows, row);
}

void CProjectSettingsModel::SetProjectFile(const std::string& chosenPath)
{
    path = chosenPath;
    // A name the user has already typed is kept.
    if (name.empty())
        name = FileTitle(chosenPath);
}

std::string CProjectSettingsModel::RowInFolderOf(const std::string& row, const std::string& projectFile) const
{
    // A relative row names its file from the folder of the project file it
    // came from; where the project file now stands elsewhere, it keeps its
    // file by the file's full name. In the same folder it stays as written.
    const std::string before = project_.GetPath();
    if (row.empty() || row[0] == '/' || folderOf(FullName(before)) == folderOf(projectFile))
        return row;
    return FullName(CQuvProject::ResolveName(before, row));
}

bool CProjectSettingsModel::Apply()
{
    // An empty name or path returns before anything in the project changes.
    if (name.empty() || path.empty())
        return false;
    const std::string projectFile = FullName(path);
    std::vector<std::string> rows;
    // Rows that differed as written can meet once made full names, so AddRow drops the duplicates.
    for (const std::string& row : projectRows)
        AddRow(rows, RowInFolderOf(row, projectFile));
    // The project is changed only after every row is rewritten, because RowInFolderOf reads the
    // project's old path; setting the path first would compare the new folder with itself.
    project_.SetCreated();
    project_.SetName(name);
    project_.SetPath(projectFile);
    project_.Clear();
    for (const std::string& row : rows)
        project_.Add(row);
    return true;
}

} // namespace ide
