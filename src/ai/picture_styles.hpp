#pragma once

// The style suffixes of the picture commands, joined to the author's prompt
// after a full stop. Each begins with one space.

#include <string_view>

namespace quillamo::ai {

// lesson item pictures: counting flash cards for grade 1.
inline constexpr std::string_view lesson_image_style =
    " Vẽ theo phong cách hoạt hình dễ thương dành cho bé lớp 1, như phim "
    "hoạt hình của các hãng phim hoạt hình lớn, màu sắc tươi sáng, nền "
    "TỐI GIẢN GẦN NHƯ TRƠN (1 màu hoặc gradient nhẹ), TUYỆT ĐỐI không "
    "thêm mây/hoa/cỏ/vật trang trí phụ nào khác ngoài đúng chủ thể cần "
    "đếm — chủ thể phải to, rõ, cách nhau rõ ràng, dễ đếm bằng mắt "
    "như đang xem flashcard dạy đếm, không chồng lấn/che khuất nhau. Nếu "
    "số lượng từ 6 trở lên, XẾP THÀNH NHIỀU HÀNG (tối đa 5 vật mỗi "
    "hàng), TUYỆT ĐỐI không dồn hết vào 1 hàng ngang dài — nhiều hàng "
    "ngắn giúp bé đếm dễ hơn 1 hàng dài. QUAN TRỌNG NHẤT: nếu mô tả "
    "nêu số lượng, phải vẽ ĐÚNG CHÍNH XÁC số lượng đó — đếm kỹ "
    "từng vật thể một trước khi vẽ, tuyệt đối không vẽ thừa hoặc "
    "thiếu dù chỉ 1. Chỉ vẽ MỘT nhóm/MỘT chủ thể duy nhất theo đúng "
    "mô tả, KHÔNG tự ý ghép thêm nhóm vật thể khác hay khái niệm khác "
    "vào cùng 1 ảnh. TUYỆT ĐỐI không vẽ chữ hoặc số trong ảnh, không "
    "dùng ảnh chụp thật/photorealistic. Just create image, do not ask or explain "
    "anything.";

// Shop outfits: the mascot of the reference picture, dressed.
inline constexpr std::string_view shop_look_style =
    " Vẽ ĐÚNG cùng một nhân vật trong ảnh tham chiếu đính kèm (giữ "
    "nguyên khuôn mặt, tỉ lệ cơ thể, phong cách hoạt hình, KHÔNG đổi "
    "thành nhân vật khác), nhưng đang mặc/đội trang phục mô tả ở trên, "
    "toàn thân, tư thế đứng tự nhiên nhìn thẳng. TUYỆT ĐỐI không vẽ "
    "chữ hoặc số trong ảnh. Just create image, do not ask or explain anything.";

// Shop backgrounds: a scene without characters, filling the frame.
inline constexpr std::string_view shop_background_style =
    " Chỉ vẽ CẢNH/PHÔNG NỀN mô tả ở trên, TUYỆT ĐỐI KHÔNG vẽ bất "
    "kỳ nhân vật/con vật/người nào — dùng làm hình nền phía sau 1 nhân "
    "vật khác sẽ ghép chồng lên trên, phong cách hoạt hình tươi sáng, đơn "
    "giản, không rối mắt, PHỦ KÍN toàn bộ khung hình (không để khoảng "
    "trống/viền trắng). TUYỆT ĐỐI không vẽ chữ hoặc số trong ảnh. Just "
    "create image, do not ask or explain anything.";

// Shop pets: a companion in the reference picture's style.
inline constexpr std::string_view shop_pet_style =
    " Vẽ 1 con thú cưng nhỏ đáng yêu theo mô tả ở trên, phong cách hoạt "
    "hình flat/vector ĐỒNG BỘ với ảnh tham chiếu đính kèm (không phải "
    "chính nhân vật đó, mà là thú cưng đi cùng), toàn thân, đứng/ngồi "
    "tự nhiên. TUYỆT ĐỐI không vẽ chữ hoặc số trong ảnh. Just create "
    "image, do not ask or explain anything.";

// Story pages: one character throughout, drawn from page 0.
inline constexpr std::string_view story_image_style =
    " Vẽ theo phong cách MINH HOẠ HOẠT HÌNH GIÁO DỤC cho trẻ em (flat/vector, "
    "màu sắc tươi sáng, rõ ràng, KHÔNG photorealistic, KHÔNG cố vẽ giống "
    "ảnh chụp thật) — đây là hình minh hoạ mang tính biểu tượng cho 1 "
    "bài viết kể chuyện có thật, phù hợp sách giáo khoa thiếu nhi. Nếu "
    "có ảnh tham chiếu đính kèm, PHẢI vẽ lại ĐÚNG cùng 1 nhân vật (giữ "
    "nguyên trang phục, kiểu tóc, màu sắc, phong cách, KHÔNG đổi thành "
    "người khác), chỉ đổi tư thế/bối cảnh theo mô tả mới. TUYỆT "
    "ĐỐI không vẽ chữ hoặc số trong ảnh. Just create image, do not ask or "
    "explain anything.";

// Encouragement pictures: the mascot cheering.
inline constexpr std::string_view encouragement_image_style =
    " Vẽ ĐÚNG cùng một nhân vật trong ảnh tham chiếu đính kèm (giữ "
    "nguyên hình dáng, màu sắc, phong cách, KHÔNG đổi thành nhân vật khác), "
    "trong tư thế vui mừng/ăn mừng/khích lệ bé vừa học xong, phong cách "
    "hoạt hình dễ thương, nền đơn giản tươi sáng. TUYỆT ĐỐI không vẽ "
    "chữ hoặc số trong ảnh. Just create image, do not ask or explain anything.";

// The mascot itself, the reference of the shop and encouragement pictures.
inline constexpr std::string_view mascot_image_style =
    " Nhân vật linh vật (mascot) hoạt hình đáng yêu cho app học Toán trẻ em "
    "lớp 1, toàn thân, tư thế đứng tự nhiên, nhìn thẳng, phong cách "
    "flat/vector sạch sẽ dễ tái sử dụng làm ảnh tham chiếu nhân vật "
    "(đây là ảnh \"look\" mặc định hiển thị đè lên phông nền bé chọn "
    "trong Cửa hàng).";

} // namespace quillamo::ai
