/*
 * Declares, as C types, the handles, enumerations, records and function-pointer types of the
 * network-video runtime that the suite calls. Entry points looked up by name can then be called
 * with matching argument layouts. Only video and metadata frames are described in full, and the
 * audio frame stays an incomplete type.
 */
#pragma once

// The few calls, records and values of the network-video runtime's C interface that the suite uses,
// declared here from its published description. Both the loader and our loopback runtime use them.

#include <cstdint>

extern "C" {

// These are opaque handles; nothing declared here looks inside them.
typedef void* NDIlib_send_instance_t;
typedef void* NDIlib_recv_instance_t;
struct NDIlib_audio_frame_v2_t; // never requested: the suite sends and takes video only

// This is what a capture call reports it filled in. The 0x7fffffff member in each enum keeps it
// int-sized, as the C layout expects.
typedef enum NDIlib_frame_type_e {
    NDIlib_frame_type_none = 0,
    NDIlib_frame_type_video = 1,
    NDIlib_frame_type_audio = 2,
    NDIlib_frame_type_metadata = 3,
    NDIlib_frame_type_error = 4,
    NDIlib_frame_type_status_change = 100,
    NDIlib_frame_type_max = 0x7fffffff
} NDIlib_frame_type_e;

// Packs four characters with a in the lowest byte, so the value's bytes in little-endian memory
// read a, b, c, d.
#define LM_NDI_FOURCC(a, b, c, d)                                                                                      \
    ((uint32_t)(uint8_t)(a) | ((uint32_t)(uint8_t)(b) << 8) | ((uint32_t)(uint8_t)(c) << 16) |                         \
     ((uint32_t)(uint8_t)(d) << 24))

typedef enum NDIlib_FourCC_video_type_e {
    NDIlib_FourCC_video_type_BGRA = LM_NDI_FOURCC('B', 'G', 'R', 'A'),
    NDIlib_FourCC_video_type_BGRX = LM_NDI_FOURCC('B', 'G', 'R', 'X'),
    NDIlib_FourCC_video_type_max = 0x7fffffff
} NDIlib_FourCC_video_type_e;

// Progressive is a whole frame and the two field values are single fields. allow_video_fields in
// the receiver record concerns the latter.
typedef enum NDIlib_frame_format_type_e {
    NDIlib_frame_format_type_interleaved = 0,
    NDIlib_frame_format_type_progressive = 1,
    NDIlib_frame_format_type_field_0 = 2,
    NDIlib_frame_format_type_field_1 = 3,
    NDIlib_frame_format_type_max = 0x7fffffff
} NDIlib_frame_format_type_e;

typedef enum NDIlib_recv_color_format_e {
    NDIlib_recv_color_format_BGRX_BGRA = 0,
    NDIlib_recv_color_format_max = 0x7fffffff
} NDIlib_recv_color_format_e;

// Only the highest setting is declared.
typedef enum NDIlib_recv_bandwidth_e {
    NDIlib_recv_bandwidth_highest = 100,
    NDIlib_recv_bandwidth_max = 0x7fffffff
} NDIlib_recv_bandwidth_e;

typedef struct NDIlib_source_t {
    const char* p_ndi_name;
    const char* p_url_address;
} NDIlib_source_t;

typedef struct NDIlib_send_create_t {
    const char* p_ndi_name;
    const char* p_groups;
    bool clock_video;
    bool clock_audio;
} NDIlib_send_create_t;

// The field order, types and union must match the runtime's own record exactly, since it is passed
// across the C boundary by pointer.
typedef struct NDIlib_video_frame_v2_t {
    int xres, yres;
    NDIlib_FourCC_video_type_e FourCC;
    int frame_rate_N, frame_rate_D;
    float picture_aspect_ratio;
    NDIlib_frame_format_type_e frame_format_type;
    int64_t timecode;
    uint8_t* p_data;
    // Both names share one int of storage. Which one is meant depends on the pixel format.
    union {
        int line_stride_in_bytes;
        int data_size_in_bytes;
    };
    const char* p_metadata;
    int64_t timestamp;
} NDIlib_video_frame_v2_t;

typedef struct NDIlib_metadata_frame_t {
    int length; // bytes including the terminating zero; 0 = take the text's own length
    int64_t timecode;
    char* p_data;
} NDIlib_metadata_frame_t;

typedef struct NDIlib_recv_create_v3_t {
    NDIlib_source_t source_to_connect_to;
    NDIlib_recv_color_format_e color_format;
    NDIlib_recv_bandwidth_e bandwidth;
    bool allow_video_fields;
    const char* p_ndi_recv_name;
} NDIlib_recv_create_v3_t;

// Entry points, resolved by name.
typedef bool (*NDIlib_initialize_f)(void);
typedef void (*NDIlib_destroy_f)(void);
typedef const char* (*NDIlib_version_f)(void);
typedef bool (*NDIlib_is_supported_CPU_f)(void);
typedef NDIlib_send_instance_t (*NDIlib_send_create_f)(const NDIlib_send_create_t*);
typedef void (*NDIlib_send_destroy_f)(NDIlib_send_instance_t);
typedef void (*NDIlib_send_send_video_v2_f)(NDIlib_send_instance_t, const NDIlib_video_frame_v2_t*);
typedef const NDIlib_source_t* (*NDIlib_send_get_source_name_f)(NDIlib_send_instance_t);
typedef int (*NDIlib_send_get_no_connections_f)(NDIlib_send_instance_t, uint32_t timeout_in_ms);
typedef NDIlib_frame_type_e (*NDIlib_send_capture_f)(NDIlib_send_instance_t, NDIlib_metadata_frame_t*,
                                                     uint32_t timeout_in_ms);
typedef void (*NDIlib_send_free_metadata_f)(NDIlib_send_instance_t, const NDIlib_metadata_frame_t*);
typedef void (*NDIlib_send_add_connection_metadata_f)(NDIlib_send_instance_t, const NDIlib_metadata_frame_t*);
typedef void (*NDIlib_send_clear_connection_metadata_f)(NDIlib_send_instance_t);
typedef NDIlib_recv_instance_t (*NDIlib_recv_create_v3_f)(const NDIlib_recv_create_v3_t*);
typedef void (*NDIlib_recv_destroy_f)(NDIlib_recv_instance_t);
typedef void (*NDIlib_recv_connect_f)(NDIlib_recv_instance_t, const NDIlib_source_t*);
// The audio parameter has the incomplete record type, so only a pointer, such as null, can be
// passed for it.
typedef NDIlib_frame_type_e (*NDIlib_recv_capture_v2_f)(NDIlib_recv_instance_t, NDIlib_video_frame_v2_t*,
                                                        NDIlib_audio_frame_v2_t*, NDIlib_metadata_frame_t*,
                                                        uint32_t timeout_in_ms);
// Each capture that fills a record has a matching free call that takes the same instance and that
// record back.
typedef void (*NDIlib_recv_free_video_v2_f)(NDIlib_recv_instance_t, const NDIlib_video_frame_v2_t*);
typedef void (*NDIlib_recv_free_metadata_f)(NDIlib_recv_instance_t, const NDIlib_metadata_frame_t*);

} // extern "C"
