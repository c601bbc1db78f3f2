#include "platform/object/Template.h"

#include "platform/object/DataError.h"
#include "platform/object/DataJson.h"
#include "platform/resources/Resources.h"

namespace platform {

std::shared_ptr<Template> Template::LoadFrom(const std::filesystem::path& file, std::string_view path) {
    nlohmann::json data = ParseDataJson(Resources::ReadFile(file), file.string());
    if (!data.is_object()) throw DataError(file.string() + ": a template must be one JSON object");
    return FromJson(std::move(data), std::string(path), file.string());
}

std::shared_ptr<Template> Template::FromJson(nlohmann::json data, std::string path, std::string file) {
    auto t = std::make_shared<Template>();
    t->path_ = std::move(path);
    t->file_ = file.empty() ? t->path_ : std::move(file);
    t->data_ = std::make_shared<const nlohmann::json>(std::move(data));
    return t;
}

std::string Template::name() const {
    if (auto it = data_->find("name"); it != data_->end() && it->is_string()) return it->get<std::string>();
    const auto slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

} // namespace platform
