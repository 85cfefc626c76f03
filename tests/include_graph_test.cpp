// The project's own includes, read from its sources: no two files and no two
// folders include each other in a loop, and no two files share a name, since
// an include names a file alone and the include path finds it; and the
// language server takes zelkodic's engine, wordlist/, through one header
// only, and nothing from zelkodic/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Graph = std::map<std::string, std::set<std::string>>;

// The sources below the top, each by its path from the top; tests and the
// build trees are left out (a test may include whatever it tests).
std::vector<std::string> sources(const fs::path& top)
{
    std::vector<std::string> found;
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name == "build" || name == "tests" || name[0] == '.')) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (it->is_regular_file() && (ext == ".h" || ext == ".cpp") && name.find("_test.cpp") == std::string::npos)
            found.push_back(fs::relative(it->path(), top).string());
    }
    return found;
}

// The first loop in graph, as its nodes; empty if there is none.
std::vector<std::string> find_loop(const Graph& graph)
{
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path, loop;
    auto visit = [&](auto& self, const std::string& node) -> void {
        state[node] = 1;
        path.push_back(node);
        if (auto edges = graph.find(node); edges != graph.end())
            for (const std::string& next : edges->second) {
                if (!loop.empty())
                    break;
                if (state[next] == 1)
                    loop.assign(std::find(path.begin(), path.end(), next), path.end());
                else if (state[next] == 0)
                    self(self, next);
            }
        path.pop_back();
        state[node] = 2;
    };
    for (const auto& [node, edges] : graph)
        if (state[node] == 0 && loop.empty())
            visit(visit, node);
    return loop;
}

std::string joined(const std::vector<std::string>& nodes)
{
    std::string text;
    for (const std::string& node : nodes)
        text += node + " -> ";
    return text + (nodes.empty() ? "" : nodes.front());
}

// The folders that hold a program: each holds its main, its options and its
// output, and uses the engines below it, never another program's insides.
const std::set<std::string> PROGRAM_FOLDERS = {"indexer", "keymap", "dump", "zelkocheck", "zelkodic", "zelkolookup", "lsp"};

// The first include of a header of one program folder by a file of
// another, as "file -> header"; empty if there is none.
std::string first_program_include(const Graph& by_file)
{
    for (const auto& [file, headers] : by_file) {
        std::string from = fs::path(file).parent_path().string();
        if (!PROGRAM_FOLDERS.contains(from))
            continue;
        for (const std::string& header : headers) {
            std::string to = fs::path(header).parent_path().string();
            if (to != from && PROGRAM_FOLDERS.contains(to))
                return file + " -> " + header;
        }
    }
    return "";
}

TEST(IncludeGraph, HasNoLoopsOfFilesOrFolders)
{
    const fs::path top = SOURCE_DIR;
    const std::vector<std::string> files = sources(top);
    std::map<std::string, std::string> by_name;  // "name.h" or "zelko/name.h" -> path
    for (const std::string& file : files) {
        fs::path path(file);
        std::string name = path.filename().string();
        if (path.parent_path().filename() == "zelko")
            name = "zelko/" + name;
        ASSERT_TRUE(by_name.emplace(name, file).second) << name << " is both " << by_name[name] << " and " << file;
    }
    ASSERT_GT(files.size(), 50u);

    Graph by_file, by_folder;
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    for (const std::string& file : files) {
        std::ifstream in(top / file);
        for (std::string line; std::getline(in, line);) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            auto target = by_name.find(match[1].str());
            if (target == by_name.end())
                continue;  // made by the build, or a system header
            by_file[file].insert(target->second);
            std::string from = fs::path(file).parent_path().string(), to = fs::path(target->second).parent_path().string();
            if (from != to)
                by_folder[from].insert(to);
        }
    }
    EXPECT_EQ(joined(find_loop(by_file)), "");
    EXPECT_EQ(joined(find_loop(by_folder)), "");

    // The language server takes zelkodic's engine from wordlist/, through
    // one header, and nothing from zelkodic/, a program's folder.
    std::set<std::string> engine, program;
    for (const auto& [file, targets] : by_file)
        if (file.rfind("lsp/", 0) == 0)
            for (const std::string& target : targets) {
                if (target.rfind("wordlist/", 0) == 0)
                    engine.insert(target);
                if (target.rfind("zelkodic/", 0) == 0)
                    program.insert(target);
            }
    EXPECT_EQ(engine, (std::set<std::string>{"wordlist/dictionary_remake.h"}));
    EXPECT_EQ(program, (std::set<std::string>{}));

    EXPECT_EQ(first_program_include(by_file), "");
}

}  // namespace
