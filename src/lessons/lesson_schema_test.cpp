/*
 * Checks the lesson response schema against the item types and the item validator, and checks how
 * a prompt's allowed-type line narrows it. The schema's item forms are compared with a
 * hand-written table of members, and one example item per type is run through both the schema
 * checker and normalize_item, so that neither side can drift from the other unnoticed. The
 * reduction tests then build schemas from different prompts and compare the forms that remain. A
 * new item type needs an example and, unless it shares a form, a row in the table.
 */
#include "lessons/lesson_schema.hpp"

#include "lessons/item_contract.hpp"
#include "lessons/items/normalize_item.hpp"
#include "lessons/testing/schema_checker.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quillamo::lessons {
namespace {

using nlohmann::json;
using testing::conformance_fault;
using testing::dialect_fault;

// Leads to the array of item forms inside a step's "items". The tests read and replace forms
// through this path, and its parent is the node that describes one item as a whole, so a change in
// the schema's nesting has to be repeated here.
const auto forms_pointer =
    json::json_pointer("/properties/cac_buoc/items/properties/items/items/anyOf");

// An empty prompt has no allowed-type marker, so nothing is removed. If building fails, the test
// is marked failed but goes on with a null JSON value, because EXPECT_TRUE does not stop it.
json full_schema()
{
    auto schema = build_lesson_response_schema("");
    EXPECT_TRUE(schema) << schema.error();
    return schema.value_or(json());
}

// Names each form by the first entry of its type enum, in schema order. A form shared by two types
// therefore appears once: the one for tap_bigger and tap_smaller is listed as "tap_bigger".
std::vector<std::string> form_types(const json& schema)
{
    std::vector<std::string> names;
    for (const auto& form : schema.at(forms_pointer)) {
        names.push_back(form["properties"]["type"]["enum"][0]);
    }
    return names;
}

// The form whose type enum names `type`.
const json& form_of(const json& schema, const std::string& type)
{
    // The result refers into `schema`, so the caller must keep that object alive and must not
    // replace its forms while using it.
    for (const auto& form : schema.at(forms_pointer)) {
        const auto& names = form["properties"]["type"]["enum"];
        // Searches the whole enum and not just its first entry, so "tap_smaller" finds the form it
        // shares with "tap_bigger".
        if (std::find(names.begin(), names.end(), type) != names.end()) {
            return form;
        }
    }
    // Static because the function returns a reference, which must still be valid after the call
    // when no form matches.
    static const json none;
    ADD_FAILURE() << "no form for " << type;
    return none;
}

// Besides the dialect check, one description is compared in full, which shows that Vietnamese text
// with its accents and punctuation comes through parsing unchanged.
TEST(LessonSchema, IsWrittenInTheServiceDialect)
{
    const json schema = full_schema();
    EXPECT_EQ(dialect_fault(schema), std::nullopt);
    EXPECT_EQ(
        form_of(schema, "tap_count")["description"],
        "tap_count — chạm đếm vật, 1 số duy nhất, không có options (engine tự sinh số nhiễu).");
}

// Builds the expected list from the enum itself, so a type added there without a form fails here.
// Comparing vectors also catches a form that is repeated or out of order.
TEST(LessonSchema, HasOneFormPerTypeInTypeOrder)
{
    std::vector<std::string> expected;
    // The cast relies on the enumerators running from 0 to item_type_count - 1 without gaps.
    for (std::size_t i = 0; i < item_type_count; ++i) {
        const auto type = static_cast<item_type>(i);
        // tap_smaller has no form of its own, so there is one form fewer than there are types. The
        // last check of this test makes sure the shared form names both types, with tap_bigger
        // first.
        if (type != item_type::tap_smaller) {
            expected.emplace_back(item_type_name(type));
        }
    }
    const json schema = full_schema();
    EXPECT_EQ(form_types(schema), expected);
    EXPECT_EQ(form_of(schema, "tap_bigger")["properties"]["type"]["enum"],
              json({"tap_bigger", "tap_smaller"}));
}

// The members each type is asked for besides `type` and `audio`; "?" marks
// an optional member.
struct member_row {
    const char* type;
    // Names are separated by exactly a comma and one space, which is what members_of splits on. A
    // missing space would fuse two names into one.
    const char* members;
};

// Rows are found by type, so their order is free, but each type may appear only once: the row
// count is compared with the form count. tap_smaller is left out because row_of sends it to the
// tap_bigger row.
constexpr member_row member_table[] = {
    {"tap_count", "image_hint, answer, shape_hint?"},
    {"tap_bigger", "options, answer, image_hint?"},
    {"choose_sign", "prompt, options, answer, hint?"},
    {"drag_number", "prompt, options, answer"},
    {"drag_group", "group_a, group_b, operation, answer, image_hint?"},
    {"match_pairs", "pairs"},
    {"tap_shape", "options, answer"},
    {"ghep_hinh", "pieces, missing_index, options, answer"},
    {"xem_gio", "gio, options, answer"},
    {"tap_text", "options, answer, gio?, phut?, image_hint?, prompt?"},
    {"so_sanh_do_dai", "group_a, group_b, options, answer"},
    {"do_do_dai", "image_hint, prompt, group_a, answer"},
    {"tia_so", "range_start, range_end, missing_value, options, answer"},
    {"doc_can", "kg, max_kg, options, answer"},
    {"doc_binh_dong", "lit, max_lit, options, answer"},
    {"so_sanh_can", "kg_a, kg_b, max_kg, options, answer"},
    {"bar_model", "model, part_a, part_b, part_a_label, part_b_label, unknown, options, answer"},
    {"mul_array", "rows, cols, unknown, options, answer"},
    {"bieu_do_tranh",
     "categories, question_type, target_label?, target_label_2?, options, answer, display?"},
    {"phan_so", "shape, total_parts, shaded_parts, options, answer, icon_shape?, image_hint?"},
    {"bien_doi_phan_so", "mode, a, b?, options, answer"},
    {"phep_tinh_phan_so", "op, a, b, options, answer"},
    {"so_do_diem", "points, segment_labels, segment_ratios?, options, answer"},
    {"duong_tron_nhan", "center_label, diameter_points?, radius_point?, options, answer"},
    {"goc", "vertex_label, ray_labels, angle_deg?, options, answer"},
    {"tap_goc", "options, answer"},
    {"quan_he_duong_thang", "relation, options, answer"},
    {"suy_luan_duong_thang", "given_a_b, given_b_c, options, answer"},
    {"so_sanh_hinh", "shape_a, shape_b, property, options, answer"},
    {"tim_x", "op, a, b, c, unknown_slot, options, answer"},
    {"nhiet_ke", "celsius, min_c, max_c, options, answer"},
    {"bieu_thuc", "expression, options, answer"},
    {"bieu_thuc_chu", "expression, variable, value, options, answer"},
    {"hinh_luoi", "rows, cols, mode, options, answer"},
    {"da_giac_canh", "shape, side_lengths, unit, options, answer"},
    {"tien_viet_nam", "question_type, group_a, group_b?, options, answer"},
    {"so_thap_phan", "mode, a, b?, hoi?, round_to?, options, answer"},
    {"phep_tinh_thap_phan", "op, a, b, options, answer"},
    {"dien_tich_hinh",
     "shape, mode, so_sanh_quantity?, day, cao, day_lon, day_be, ban_kinh, duong_kinh, shape_b, "
     "day_b, cao_b, day_lon_b, day_be_b, ban_kinh_b, duong_kinh_b, gia_tri_b?, unit, options, "
     "answer"},
    {"ti_so", "a, b, options, answer"},
    {"ti_so_phan_tram", "a, b, options, answer"},
    {"gia_tri_phan_tram", "percent, n, options, answer"},
    {"tim_hai_so_tu_ti_so",
     "quan_he, gia_tri, ti_so_a, ti_so_b, hoi, label_a, label_b, options, answer"},
    {"dem_khoi_don_vi", "a, b, c, options, answer"},
    {"the_tich_dien_tich_khoi",
     "shape, mode, so_sanh_quantity?, dai, rong, cao, canh, shape_b?, dai_b?, rong_b?, cao_b?, "
     "canh_b?, gia_tri_b?, unit, options, answer"},
    {"hinh_khai_trien", "net_shape, options, answer"},
    {"so_do_thoi_gian", "op, a, b, options, answer"},
    {"bai_toan_3_dai_luong", "hoi, don_vi, quang_duong, thoi_gian, van_toc, options, answer"},
};

// `all` is the union of the other two sets. `type` and `audio` start out in both `all` and
// `required`, since the table does not list them.
struct row_members {
    std::set<std::string> all = {"type", "audio"};
    std::set<std::string> required = {"type", "audio"};
    std::set<std::string> optional;
};

// Splits the row's text into bare names. For "options, answer, image_hint?" the first two become
// required and image_hint optional, and all three join type and audio in `all`.
row_members members_of(const member_row& row)
{
    row_members members;
    std::string list = row.members;
    std::size_t start = 0;
    while (start < list.size()) {
        // The last name has no separator after it, so find gives npos and min turns that into the
        // end of the text. In "options, answer" the first comma is at 7 and the next name starts
        // at 9; then the end is 15 and start becomes 17, which ends the loop.
        const auto comma = std::min(list.find(", ", start), list.size());
        std::string name = list.substr(start, comma - start);
        start = comma + 2;
        // The mark is removed before the name is stored, because the sets are compared with the
        // schema's own member names.
        if (name.ends_with("?")) {
            name.pop_back();
            members.optional.insert(name);
        } else {
            members.required.insert(name);
        }
        members.all.insert(name);
    }
    return members;
}

// Like form_of, it records a failure and returns a static empty row when nothing matches, so the
// reference stays valid.
const member_row& row_of(const std::string& type)
{
    const std::string key = type == "tap_smaller" ? "tap_bigger" : type;
    for (const auto& row : member_table) {
        if (key == row.type) {
            return row;
        }
    }
    static const member_row none{"", ""};
    ADD_FAILURE() << "no member row for " << type;
    return none;
}

// Takes either a "properties" object, whose keys are the names, or a "required" array, whose
// values are. Both end up as sets, so the order in the schema does not matter and a name repeated
// in "required" goes unnoticed.
std::set<std::string> names_of(const json& object_or_list)
{
    std::set<std::string> names;
    if (object_or_list.is_array()) {
        for (const auto& name : object_or_list) {
            names.insert(name.get<std::string>());
        }
    } else {
        for (const auto& [name, value] : object_or_list.items()) {
            names.insert(name);
        }
    }
    return names;
}

// The comparison is exact in both directions: a member missing from a form, an extra one, or an
// optional one that has become required all fail.
TEST(LessonSchema, FormsAskForTheMembersOfTheirType)
{
    const json schema = full_schema();
    // The loop below only visits types in the table. Equal counts, together with every row finding
    // a form, leave no form without a row; ASSERT stops here because the rest would be misleading
    // otherwise.
    ASSERT_EQ(std::size(member_table), schema.at(forms_pointer).size());
    for (const auto& row : member_table) {
        const json& form = form_of(schema, row.type);
        const row_members members = members_of(row);
        EXPECT_EQ(names_of(form["properties"]), members.all) << row.type;
        EXPECT_EQ(names_of(form["required"]), members.required) << row.type;
        EXPECT_TRUE(form.contains("description")) << row.type;
    }
}

// One valid item per type, written as the schema asks (numbers as text where
// the schema says STRING).
struct schema_example {
    const char* type;
    // JSON text without "type", which example_item adds from the field above, so the two cannot
    // disagree.
    const char* item;
};

// tap_count must stay first, because a later test takes examples[0] as that type. tap_smaller has
// its own entry although it shares a form, since every type must be covered. An item has to be
// right in substance as well as in shape, as normalize_item checks it too: quy_dong of 1/4 and 5/6
// has the answer "3/12; 10/12". Including optional members where they make sense lets the test
// that removes members reach them.
constexpr schema_example
    examples
        [] =
            {
                {"tap_count",
                 R"({"audio":"Hình tam giác có bao nhiêu cạnh?","image_hint":"hình tam giác","answer":"3","shape_hint":"tam_giac"})"},
                {"tap_bigger",
                 R"({"audio":"Nhóm nào có nhiều quả cam hơn?","options":["79","81"],"answer":"81","image_hint":"quả cam"})"},
                {"tap_smaller",
                 R"({"audio":"Nhóm nào có ít con vịt hơn?","options":["7","4"],"answer":"4","image_hint":"con vịt"})"},
                {"choose_sign",
                 R"({"audio":"Con hãy so sánh sáu cộng không với sáu.","prompt":"6 + 0 … 6","options":["<",">","="],"answer":"=","hint":"Cộng với 0 thì số không đổi."})"},
                {"drag_number",
                 R"({"audio":"Mười hai cộng ba bằng mấy?","prompt":"12 + 3 = ?","options":["14","15","16"],"answer":"15"})"},
                {"drag_group",
                 R"({"audio":"Kéo cả 2 nhóm quả dâu vào rổ rồi đếm.","group_a":7,"group_b":3,"operation":"gop","answer":"10","image_hint":"quả dâu"})"},
                {"match_pairs",
                 R"({"audio":"Bé hãy nối mỗi nhóm khối với số tương ứng.","pairs":[{"image_hint":"2 tấm trăm, 3 thanh chục, 4 khối đơn vị","number":234,"hundreds":2,"tens":3,"units":4},{"image_hint":"số 104","number":104,"label":"104","sum_label":"100 + 0 + 4"}]})"},
                {"tap_shape",
                 R"({"audio":"Tìm hình tròn.","options":["vuong","tron","tam_giac"],"answer":"tron"})"},
                {"ghep_hinh",
                 R"({"audio":"Các hình lặp lại: hình vuông, hình tròn, hình vuông. Hình tiếp theo là hình gì?","pieces":["vuong","tron","vuong","tron"],"missing_index":3,"options":["tron","tam_giac"],"answer":"tron"})"},
                {"xem_gio",
                 R"({"audio":"Đồng hồ đang chỉ mấy giờ?","gio":7,"options":["6","7","8"],"answer":"7"})"},
                {"tap_text",
                 R"({"audio":"Hai mươi lăm chia bốn được thương và số dư là bao nhiêu?","options":["thương 6 dư 1","thương 5 dư 5"],"answer":"thương 6 dư 1","prompt":"25 : 4","gio":10,"phut":30,"image_hint":"đồng hồ treo tường"})"},
                {"so_sanh_do_dai",
                 R"({"audio":"Thước nào dài hơn?","group_a":9,"group_b":5,"options":["Thước màu đỏ","Thước màu xanh dương"],"answer":"Thước màu đỏ"})"},
                {"do_do_dai",
                 R"({"audio":"Ước lượng chiếc hộp bút dài mấy ghim giấy?","image_hint":"hộp bút","prompt":"ghim giấy","group_a":7,"answer":"7"})"},
                {"tia_so",
                 R"({"audio":"Số liền sau của 26 là số nào?","range_start":20,"range_end":30,"missing_value":27,"options":["26","27","28"],"answer":"27"})"},
                {"doc_can",
                 R"({"audio":"Quan sát cân, quả dưa hấu nặng mấy ki-lô-gam?","kg":4,"max_kg":10,"options":["3","4","5"],"answer":"4"})"},
                {"doc_binh_dong",
                 R"({"audio":"Quan sát bình đong, trong bình có mấy lít nước?","lit":6,"max_lit":10,"options":["5","6"],"answer":"6"})"},
                {"so_sanh_can",
                 R"({"audio":"Quả nào nặng hơn?","kg_a":5,"kg_b":2,"max_kg":10,"options":["Quả dưa hấu","Quả bí ngô"],"answer":"Quả dưa hấu"})"},
                {"bar_model",
                 R"({"audio":"Can xanh đựng 10 lít, Can đỏ đựng nhiều hơn 3 lít. Can đỏ đựng bao nhiêu lít?","model":"compare","part_a":10,"part_b":13,"part_a_label":"Can xanh","part_b_label":"Can đỏ","unknown":"part_b","options":["13","7","3"],"answer":"13"})"},
                {"mul_array",
                 R"({"audio":"Có 3 hàng táo, mỗi hàng 5 quả, hỏi tất cả bao nhiêu quả?","rows":3,"cols":5,"unknown":"total","options":["15","8"],"answer":"15"})"},
                {"bieu_do_tranh",
                 R"({"audio":"Táo nhiều hơn cam bao nhiêu quả?","categories":[{"label":"Táo","count":5,"icon_count":5,"image_hint":"quả táo"},{"label":"Cam","count":3,"icon_count":3,"image_hint":"quả cam"}],"question_type":"difference","target_label":"Táo","target_label_2":"Cam","display":"table","options":["2","8"],"answer":"2"})"},
                {"phan_so",
                 R"({"audio":"Đã tô màu mấy phần của thanh?","shape":"bar","total_parts":4,"shaded_parts":1,"options":["Một phần tư","Một phần ba"],"answer":"Một phần tư","icon_shape":"tron"})"},
                {"bien_doi_phan_so",
                 R"({"audio":"Quy đồng mẫu số hai phân số.","mode":"quy_dong","a":"1/4","b":"5/6","options":["3/12; 10/12","1/12; 5/12"],"answer":"3/12; 10/12"})"},
                {"phep_tinh_phan_so",
                 R"({"audio":"Tính tổng hai phân số.","op":"+","a":"1/4","b":"1/4","options":["1/2","2/8"],"answer":"1/2"})"},
                {"so_do_diem",
                 R"({"audio":"Đoạn OB dài bao nhiêu?","points":["A","O","B"],"segment_labels":["5 cm",""],"segment_ratios":[5,7],"options":["7 cm","5 cm"],"answer":"7 cm"})"},
                {"duong_tron_nhan",
                 R"({"audio":"Đoạn thẳng nào là đường kính?","center_label":"O","diameter_points":["A","B"],"radius_point":"C","options":["OC","AB"],"answer":"AB"})"},
                {"goc",
                 R"({"audio":"Góc đỉnh O là góc gì?","vertex_label":"O","ray_labels":["A","B"],"angle_deg":120,"options":["Góc nhọn","Góc tù","Góc bẹt"],"answer":"Góc tù"})"},
                {"tap_goc",
                 R"({"audio":"Chạm vào góc vuông.","options":["60","90","135"],"answer":"90"})"},
                {"quan_he_duong_thang",
                 R"({"audio":"Hai đường thẳng này có quan hệ gì?","relation":"song_song","options":["Vuông góc","Song song","Cắt nhau"],"answer":"Song song"})"},
                {"suy_luan_duong_thang",
                 R"({"audio":"a vuông góc với b, b vuông góc với c. Vậy a và c thế nào?","given_a_b":"vuong_goc","given_b_c":"vuong_goc","options":["Vuông góc","Song song"],"answer":"Song song"})"},
                {"so_sanh_hinh",
                 R"({"audio":"Hình vuông và hình thoi có 4 cạnh bằng nhau giống nhau hay khác nhau?","shape_a":"vuong","shape_b":"hinh_thoi","property":"canh_bang_nhau","options":["Giống nhau","Khác nhau"],"answer":"Giống nhau"})"},
                {"tim_x",
                 R"({"audio":"Tìm x.","op":":","a":48,"b":6,"c":8,"unknown_slot":"b","options":[6,8],"answer":6})"},
                {"nhiet_ke",
                 R"({"audio":"Nhiệt kế chỉ bao nhiêu độ?","celsius":-5,"min_c":-10,"max_c":40,"options":["-5","5"],"answer":"-5"})"},
                {"bieu_thuc",
                 R"({"audio":"Tính giá trị biểu thức.","expression":"5 + 3 x 4","options":["17","32"],"answer":"17"})"},
                {"bieu_thuc_chu",
                 R"({"audio":"Tính giá trị của a + 25 với a = 15.","expression":"a + 25","variable":"a","value":15,"options":["40","30"],"answer":"40"})"},
                {"hinh_luoi",
                 R"({"audio":"Chu vi hình chữ nhật là bao nhiêu xăng-ti-mét?","rows":3,"cols":4,"mode":"perimeter","options":[14,12],"answer":14})"},
                {"da_giac_canh",
                 R"({"audio":"Tính chu vi hình chữ nhật.","shape":"chu_nhat","side_lengths":[5,3,5,3],"unit":"cm","options":[16,15],"answer":16})"},
                {"tien_viet_nam",
                 R"({"audio":"Bạn nào có nhiều tiền hơn?","question_type":"compare","group_a":{"bills":[{"denomination":"10000","count":2},{"denomination":"5000","count":2}],"label":"Tiền của An"},"group_b":{"bills":[{"denomination":"20000","count":1}],"label":"Tiền của Bình"},"options":["Tiền của An","Tiền của Bình"],"answer":"Tiền của An"})"},
                {"so_thap_phan",
                 R"({"audio":"Số nào lớn hơn?","mode":"compare","a":"3.45","b":"3.5","hoi":"lon_hon","round_to":null,"options":["3.45","3.5"],"answer":"3.5"})"},
                {"phep_tinh_thap_phan",
                 R"({"audio":"Tính 1,5 nhân 2,4.","op":"x","a":"1.5","b":"2.4","options":["3.60","3.6"],"answer":"3.60"})"},
                {"dien_tich_hinh",
                 R"({"audio":"So sánh chu vi hình tròn có đường kính 10cm với 32cm.","shape":"hinh_tron","mode":"so_sanh","so_sanh_quantity":"chu_vi","day":"0","cao":"0","day_lon":"0","day_be":"0","ban_kinh":"0","duong_kinh":"10","shape_b":"hinh_tron","day_b":"0","cao_b":"0","day_lon_b":"0","day_be_b":"0","ban_kinh_b":"0","duong_kinh_b":"0","gia_tri_b":"32","unit":"cm","options":["<","=",">"],"answer":"<"})"},
                {"ti_so",
                 R"({"audio":"Tỉ số của 6 và 8 là bao nhiêu?","a":6,"b":8,"options":["3:4","6:8"],"answer":"3:4"})"},
                {"ti_so_phan_tram",
                 R"({"audio":"Tỉ số phần trăm của 1 và 3 là bao nhiêu?","a":1,"b":3,"options":["33.33%","30%"],"answer":"33.33%"})"},
                {"gia_tri_phan_tram",
                 R"({"audio":"25% của 18 là bao nhiêu?","percent":25,"n":18,"options":["4.5","4"],"answer":"4.5"})"},
                {"tim_hai_so_tu_ti_so",
                 R"({"audio":"Tổng hai số là 40, tỉ số là 3/5. Tìm số bé.","quan_he":"tong","gia_tri":40,"ti_so_a":3,"ti_so_b":5,"hoi":"so_be","label_a":"Số thứ nhất","label_b":"Số thứ hai","options":["15","25"],"answer":"15"})"},
                {"dem_khoi_don_vi",
                 R"({"audio":"Hình hộp có bao nhiêu khối lập phương nhỏ?","a":2,"b":3,"c":4,"options":["24","9"],"answer":"24"})"},
                {"the_tich_dien_tich_khoi",
                 R"({"audio":"So sánh diện tích xung quanh của hai hình.","shape":"lap_phuong","mode":"so_sanh","so_sanh_quantity":"dien_tich_xung_quanh","dai":"2","rong":"2","cao":"2","canh":"2","shape_b":"hop_chu_nhat","dai_b":"2","rong_b":"1","cao_b":"3","canh_b":"0","gia_tri_b":null,"unit":"cm","options":["<","=",">"],"answer":"<"})"},
                {"hinh_khai_trien",
                 R"({"audio":"Hình khai triển này gấp lại được hình gì?","net_shape":"hinh_tru","options":["khoi_tru","khoi_lap_phuong"],"answer":"khoi_tru"})"},
                {"so_do_thoi_gian",
                 R"({"audio":"Tính 2 giờ 45 phút cộng 1 giờ 30 phút.","op":"+","a":"2:45:00","b":"1:30:00","options":["4:15:00","3:75:00"],"answer":"4:15:00"})"},
                {"bai_toan_3_dai_luong",
                 R"({"audio":"Ô tô đi 100 km trong 8 giờ. Tính vận tốc.","hoi":"van_toc","don_vi":"km/h","quang_duong":"100","thoi_gian":"8","van_toc":"0","options":["12.5","800"],"answer":"12.5"})"},
};

// Malformed example text makes parse throw, which fails the test that asked for the item.
json example_item(const schema_example& example)
{
    json item = json::parse(example.item);
    item["type"] = example.type;
    return item;
}

// Ties the two descriptions of an item together: whatever the schema is shown to allow here must
// also be accepted by the validator.
TEST(LessonSchema, ExampleItemsConformAndPassTheValidator)
{
    const json schema = full_schema();
    // Dropping the last part of the pointer, "/anyOf", gives the node for a whole item, so the
    // first check below sees what the service would apply to an item of unknown type.
    const json& item_node = schema.at(forms_pointer.parent_pointer());
    std::set<std::string> covered;
    for (const auto& example : examples) {
        const json item = example_item(example);
        EXPECT_EQ(conformance_fault(item, item_node), std::nullopt) << example.type;
        // Conforming to the whole node only means that some form fits. This second check requires
        // the form that names the example's own type.
        EXPECT_EQ(conformance_fault(item, form_of(schema, example.type)), std::nullopt)
            << example.type;
        const auto normalized = normalize_item(item);
        EXPECT_TRUE(normalized) << example.type << ": " << normalized.error();
        covered.insert(example.type);
    }
    // `covered` is a set, so a type with two examples counts once and cannot hide a type that has
    // none.
    EXPECT_EQ(covered.size(), item_type_count);
}

// Removes one member at a time from each example and asks the validator whether it still accepts
// the item. A refusal means the schema must require that member, or the table must mark it
// optional. It works one way only: a required member that the validator can do without is not
// reported.
TEST(LessonSchema, MembersTheValidatorNeedsAreRequiredOrOptionalByDesign)
{
    const json schema = full_schema();
    for (const auto& example : examples) {
        const json item = example_item(example);
        const json& form = form_of(schema, example.type);
        const auto required = names_of(form["required"]);
        // The optional names come from the table and not from the schema, so leaving a needed
        // member out of "required" takes a deliberate "?". For tien_viet_nam the example compares
        // two groups, and group_b may be missed by the validator there because its row says
        // "group_b?".
        const auto optional = members_of(row_of(example.type)).optional;
        for (const auto& [name, value] : item.items()) {
            // Each round starts from a fresh copy, so just one member is missing at a time and the
            // object being iterated is never changed.
            json without = item;
            without.erase(name);
            if (!normalize_item(without)) {
                EXPECT_TRUE(required.contains(name) || optional.contains(name))
                    << example.type << ": the validator needs " << name;
            }
        }
    }
}

// Guards the tests above against a checker that never finds a fault, with which they would pass
// whatever the schema said. One case has a wrong value type, the other a missing required member.
TEST(LessonSchema, ExampleOutsideItsFormIsCaughtByTheChecker)
{
    const json schema = full_schema();
    json item = example_item(examples[0]);
    item["answer"] = 3; // the schema asks for text
    EXPECT_NE(conformance_fault(item, form_of(schema, "tap_count")), std::nullopt);
    // Starts again from the valid example, so the only fault left to find is the missing
    // image_hint and not the numeric answer from before.
    item = example_item(examples[0]);
    item.erase("image_hint");
    EXPECT_NE(conformance_fault(item, form_of(schema, "tap_count")), std::nullopt);
}

// The closing "." is left to the caller, because some cases need a line without it. The leading "-
// " shows that the marker does not have to begin the line.
std::string type_line(const std::string& list)
{
    return "- Chỉ dùng \"type\" trong danh sách: " + list;
}

TEST(LessonSchemaReduction, KeepsTheListedFormsInSchemaOrder)
{
    const std::vector<std::string> all = form_types(full_schema());
    const std::vector<std::string> two = {"tap_count", "match_pairs"};
    // An empty result differs from `all`: a complete line that names no usable type removes every
    // form, whereas a line that is absent or has no end removes none.
    const std::vector<std::string> none;
    struct test_case {
        std::string prompt;
        // The expected forms, named by the first type in each form's enum, as form_types gives
        // them.
        std::vector<std::string> forms;
    };
    // The forms keep the schema's order, so naming match_pairs first changes nothing. Spaces and
    // tabs around names and empty entries between commas are ignored, while "Tap_count" with a
    // capital matches no type. Of two lines, the first alone counts. For the shared form the name
    // tap_bigger decides: listing both types keeps it, but tap_smaller alone removes it. The last
    // case shows that no space is needed after the marker.
    const test_case cases[] = {
        {"Không có dòng danh sách.", all},
        {type_line("tap_count, match_pairs."), two},
        {type_line("match_pairs, tap_count."), two},
        {type_line("  match_pairs ,tap_count , ,\t."), two},
        {type_line("tap_count,, match_pairs,."), two},
        {type_line("Tap_count, banh_mi."), none},
        {type_line("."), none},
        {type_line("tap_count, match_pairs"), all},
        {type_line("tap_count.") + "\n" + type_line("match_pairs."), {"tap_count"}},
        {type_line("tap_bigger, tap_smaller."), {"tap_bigger"}},
        {type_line("tap_smaller."), none},
        {"Chỉ dùng \"type\" trong danh sách:tap_count.", {"tap_count"}},
    };
    for (const auto& c : cases) {
        auto schema = build_lesson_response_schema(c.prompt);
        // Stops at the first failure, because the next line dereferences the result.
        ASSERT_TRUE(schema) << schema.error();
        EXPECT_EQ(form_types(*schema), c.forms) << c.prompt;
    }
}

// Compares whole documents, so a reduction that touched anything besides the list of forms, such
// as the shared form's enum or another part of the lesson, would show up.
TEST(LessonSchemaReduction, LeavesTheRestOfTheSchemaAsStored)
{
    auto reduced = build_lesson_response_schema(type_line("tap_count."));
    ASSERT_TRUE(reduced);
    json full = full_schema();
    // The form is copied into a new array before the assignment replaces the old one, which the
    // reference from form_of still points into.
    full.at(forms_pointer) = json::array({form_of(full, "tap_count")});
    EXPECT_EQ(*reduced, full);
}

} // namespace
} // namespace quillamo::lessons
