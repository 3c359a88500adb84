/*
 * Carries out every device call for both facades. It keeps the full state (render, stage,
 * transform, viewport, textures, lights, material, shader and stream), forwards only real changes
 * to the backend, and gathers compatible draws into one pending batch that is flushed before any
 * change that would alter how it draws. attach must come first, since it creates the back buffer,
 * the target, the caps and the default states. Live lists every created resource for device loss,
 * Reset and teardown. The fault plan drives simulated loss, the video memory budget and shader
 * failures.
 */
#include "_sdk/d3d/DeviceCore.h"

#include <cstring>

#include "_sdk/d3d/Adapter.h"
#include "_sdk/d3d/DrawQueue.h"
#include "_sdk/d3d/Recorder.h"
#include "_sdk/d3d/ShaderTokens.h"

namespace d3d {

namespace {

// A state number paired with its value.
struct StateValue {
    DWORD state, value;
};

// Written on attach and on every Reset into both the stored table and the backend, so the two
// start equal.
constexpr StateValue kDefaultRenderStates[] = {
    {RS_ZENABLE, 0},          {RS_ZWRITEENABLE, 1},       {RS_ALPHATESTENABLE, 0}, {RS_SRCBLEND, BLEND_ONE},
    {RS_DESTBLEND, BLEND_ZERO}, {RS_CULLMODE, CULL_CCW},  {RS_DITHERENABLE, 0},    {RS_ALPHABLENDENABLE, 0},
    {RS_SPECULARENABLE, 0},   {RS_TEXTUREFACTOR, 0xFFFFFFFFu}, {RS_LIGHTING, 1},   {RS_AMBIENT, 0},
    {RS_COLORVERTEX, 1},
};

// Stage 0 modulates the texture by the current colour and takes texture alpha, while later stages
// start disabled. Each stage reads the texture coordinates of its own index.
std::array<StateValue, 12> DefaultStageStates(DWORD stage) {
    return {{{TSS_COLOROP, stage == 0 ? TOP_MODULATE : TOP_DISABLE},
             {TSS_COLORARG1, TA_TEXTURE},
             {TSS_COLORARG2, TA_CURRENT},
             {TSS_ALPHAOP, stage == 0 ? TOP_SELECTARG1 : TOP_DISABLE},
             {TSS_ALPHAARG1, TA_TEXTURE},
             {TSS_ALPHAARG2, TA_CURRENT},
             {TSS_TEXCOORDINDEX, stage},
             {TSS_ADDRESSU, TADDRESS_WRAP},
             {TSS_ADDRESSV, TADDRESS_WRAP},
             {TSS_MAGFILTER, TEXF_POINT},
             {TSS_MINFILTER, TEXF_POINT},
             {TSS_MIPFILTER, TEXF_NONE}}};
}

}  // namespace

// A plan with a zero budget gets the default, so zero means "default" rather than "no memory".
DeviceCore::DeviceCore(std::shared_ptr<Backend> backend, const FaultPlan& plan, DWORD behaviorFlags)
    : Drawing(std::move(backend)), Plan(plan), BehaviorFlags(behaviorFlags) {
    if (Plan.videoMemoryBytes == 0) Plan.videoMemoryBytes = kDefaultVideoMemoryBytes;
}

DeviceCore::~DeviceCore() {
    // Every live resource and the device's own surfaces are orphaned before any reference is
    // released.
    for (Resource* resource : Live) resource->orphan();
    for (Surface* surface : {BackBuffer, Target, DepthStencil})
        if (surface) surface->orphan();
    // BackBuffer owns its creation reference and Target owns the one retarget added, so both
    // releases are needed even when they are the same surface.
    for (Surface* surface : {Target, BackBuffer, DepthStencil})
        if (surface) surface->Release();
    Drawing->detach();
}

// AddRef comes before Release, so retargeting to the surface already bound never drops it to zero
// in between.
void DeviceCore::retarget(Surface* surface) {
    surface->AddRef();
    if (Target != nullptr) Target->Release();
    Target = surface;
}

// Order matters here. Parameters must be stored before makeAutoDepth and applyDefaultStates read
// them, and the caps need the attached backend's largest texture. When the backend refuses, no
// back buffer is made.
bool DeviceCore::attach(void* window, const PresentParameters& parameters) {
    Parameters = parameters;
    if (!Drawing->attach(window, parameters)) return false;
    DeviceCaps = CapsFor(Plan.profile, Drawing->maxTextureSize());
    BackBuffer = new Surface(this, Surface::Kind::BackBuffer, parameters.backBufferFormat,
                             parameters.backBufferWidth, parameters.backBufferHeight);
    retarget(BackBuffer);
    makeAutoDepth();
    applyDefaultStates();
    return true;
}

// The depth surface that comes with the back buffer when asked for, the
// device's own like the back buffer.
void DeviceCore::makeAutoDepth() {
    // Without an automatic depth surface DepthStencil is left unchanged: null after attach, and
    // cleared by reset just before.
    if (!Parameters.enableAutoDepthStencil) return;
    DepthStencil = new Surface(this, Surface::Kind::Depth, Parameters.autoDepthStencilFormat,
                               Parameters.backBufferWidth, Parameters.backBufferHeight);
}

void DeviceCore::applyDefaultStates() {
    // Queued draws are dropped, not drawn, because the states they were queued under are being
    // replaced.
    Pending = DrawBatch{};
    for (const StateValue& s : kDefaultRenderStates) {
        RenderStates[s.state] = s.value;
        Drawing->setRenderState(s.state, s.value);
    }
    for (DWORD stage = 0; stage < kStages; ++stage) {
        for (const StateValue& s : DefaultStageStates(stage)) {
            StageStates[stage][s.state] = s.value;
            Drawing->setStageState(stage, s.state, s.value);
        }
        Textures[stage] = nullptr;
        // Handle 0 unbinds the stage in the backend.
        Drawing->setTexture(stage, 0);
    }
    World = View = Projection = Matrix{};
    for (DWORD type : {TS_WORLD, TS_VIEW, TS_PROJECTION}) Drawing->setTransform(type, Matrix{});
    // The viewport covers the whole back buffer.
    CurrentViewport = Viewport{0, 0, Parameters.backBufferWidth, Parameters.backBufferHeight, 0, 1};
    Drawing->setViewport(CurrentViewport);
    Shader = nullptr;
    Drawing->setProgram(0);
    Fvf = 0;
    Stream = nullptr;
    // Handle 0 is the back buffer, which retarget has already made the Target.
    Drawing->setRenderTarget(0);
}

// --- presentation and loss ---------------------------------------------------

HRESULT DeviceCore::testCooperativeLevel() {
    // A lost device answers ERR_DEVICELOST for LostCallsLeft more calls and then moves to
    // NotReset. For example, with lostCalls 2 it answers LOST, LOST, then NOTRESET until a reset
    // succeeds.
    if (Status == DeviceStatus::Lost) {
        if (LostCallsLeft > 0) {
            --LostCallsLeft;
            return ERR_DEVICELOST;
        }
        Status = DeviceStatus::NotReset;
    }
    return Status == DeviceStatus::Ok ? OK : ERR_DEVICENOTRESET;
}

// Queued draws and an open scene are discarded. Only default-pool resources lose their contents;
// managed and system-memory ones keep them.
void DeviceCore::loseDevice(int32_t lostCalls) {
    Status = DeviceStatus::Lost;
    LostCallsLeft = lostCalls;
    Pending = DrawBatch{};
    InScene = false;
    for (Resource* resource : Live)
        if (resource->pool() == POOL_DEFAULT) resource->loseContents();
}

HRESULT DeviceCore::reset(const PresentParameters& parameters) {
    RecordCall("Reset(%ux%u, %u)", parameters.backBufferWidth, parameters.backBufferHeight,
               parameters.presentationInterval);
    // Reset cannot succeed while still lost; it works only once testCooperativeLevel has moved to
    // NotReset.
    if (Status == DeviceStatus::Lost) return ERR_DEVICELOST;
    // Objects of the default pool must all be gone, as Windows demands; a
    // missed release shows here and not as a crash later.
    for (Resource* resource : Live)
        if (resource->pool() == POOL_DEFAULT) return ERR_INVALIDCALL;
    // When the backend reset fails, status and parameters stay as they were.
    if (!Drawing->reset(parameters)) return ERR_DEVICELOST;
    Parameters = parameters;
    Status = DeviceStatus::Ok;
    InScene = false;
    // Anyone still holding the old back buffer holds plain memory.
    Surface* old = BackBuffer;
    BackBuffer = new Surface(this, Surface::Kind::BackBuffer, parameters.backBufferFormat,
                             parameters.backBufferWidth, parameters.backBufferHeight);
    retarget(BackBuffer);
    // retarget has dropped Target's hold on the old surface; this drops the device's own creation
    // reference.
    old->orphan();
    old->Release();
    // Only the device's own depth surface can be left: Reset refuses while
    // one of the default pool lives.
    if (DepthStencil) {
        DepthStencil->orphan();
        DepthStencil->Release();
    }
    // The pointer is cleared even when nothing was released, so makeAutoDepth starts from null.
    DepthStencil = nullptr;
    makeAutoDepth();
    applyDefaultStates();
    return OK;
}

HRESULT DeviceCore::present() {
    RecordCall("Present()");
    // Lost or NotReset both answer ERR_DEVICELOST.
    if (Status != DeviceStatus::Ok) return ERR_DEVICELOST;
    if (InScene) return ERR_INVALIDCALL;
    // Queued draws go out and held texture bytes are given up before the frame is shown.
    flush();
    releaseHeldBytes();
    // Presents counts only while a loss is planned. With loseAtPresent 3, the third Present loses
    // the device and shows nothing; 0 never loses it.
    if (Plan.loseAtPresent > 0 && ++Presents == Plan.loseAtPresent) {
        loseDevice(Plan.lostCalls);
        return ERR_DEVICELOST;
    }
    Drawing->present();
    return OK;
}

HRESULT DeviceCore::beginScene() {
    RecordCall("BeginScene()");
    // Scenes do not nest; a second BeginScene is refused.
    if (InScene) return ERR_INVALIDCALL;
    InScene = true;
    return OK;
}

HRESULT DeviceCore::endScene() {
    RecordCall("EndScene()");
    if (!InScene) return ERR_INVALIDCALL;
    InScene = false;
    // The scene's last draws are sent at EndScene instead of waiting for a state change.
    flush();
    return OK;
}

HRESULT DeviceCore::clear(DWORD flags, DWORD color, float z) {
    RecordCall("Clear(%u, 0x%08X, %g)", flags, color, z);
    // While lost, a clear succeeds and draws nothing.
    if (isLost()) return OK;
    // Flushing first makes earlier draws land before the clear, not on top of it.
    flush();
    Drawing->clear(flags, color, z);
    return OK;
}

// --- states ------------------------------------------------------------------

HRESULT DeviceCore::setRenderState(DWORD state, DWORD value) {
    RecordCall("SetRenderState(%u, %u)", state, value);
    // Any number below kRenderStateCount is stored, whether named or not.
    if (state >= kRenderStateCount) return ERR_INVALIDCALL;
    // An unchanged value neither flushes nor reaches the backend, so repeated identical sets let
    // the batch keep growing.
    if (RenderStates[state] == value) return OK;
    flush();
    RenderStates[state] = value;
    Drawing->setRenderState(state, value);
    return OK;
}

HRESULT DeviceCore::getRenderState(DWORD state, DWORD* value) const {
    if (state >= kRenderStateCount || value == nullptr) return ERR_INVALIDCALL;
    *value = RenderStates[state];
    return OK;
}

HRESULT DeviceCore::setStageState(DWORD stage, DWORD type, DWORD value) {
    RecordCall("SetTextureStageState(%u, %u, %u)", stage, type, value);
    // Both indices are checked against the table sizes before the array is touched.
    if (stage >= kStages || type >= kStageStateCount) return ERR_INVALIDCALL;
    if (StageStates[stage][type] == value) return OK;
    flush();
    StageStates[stage][type] = value;
    Drawing->setStageState(stage, type, value);
    return OK;
}

HRESULT DeviceCore::getStageState(DWORD stage, DWORD type, DWORD* value) const {
    if (stage >= kStages || type >= kStageStateCount || value == nullptr) return ERR_INVALIDCALL;
    *value = StageStates[stage][type];
    return OK;
}

HRESULT DeviceCore::setTransform(DWORD type, const Matrix* matrix) {
    if (matrix == nullptr) return ERR_INVALIDCALL;
    const float(*m)[4] = matrix->m;
    // Sixteen arguments for every sprite's matrix: only while recording.
    if (IsRecording())
        RecordCall("SetTransform(%u, [%g %g %g %g | %g %g %g %g | %g %g %g %g | %g %g %g %g])", type, m[0][0],
                   m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0], m[2][1], m[2][2], m[2][3],
                   m[3][0], m[3][1], m[3][2], m[3][3]);
    // Only world, view and projection have slots; any other type is refused after recording.
    Matrix* slot = type == TS_WORLD ? &World : type == TS_VIEW ? &View : type == TS_PROJECTION ? &Projection : nullptr;
    if (slot == nullptr) return ERR_INVALIDCALL;
    // The comparison is bytewise, so equal values stored differently, such as -0 and 0, count as a
    // change.
    if (std::memcmp(slot, matrix, sizeof(Matrix)) == 0) return OK;
    // Queued positions already moved by the world matrix keep their place.
    if (type != TS_WORLD || !Pending.inWorld) flush();
    *slot = *matrix;
    Drawing->setTransform(type, *matrix);
    return OK;
}

HRESULT DeviceCore::getTransform(DWORD type, Matrix* matrix) const {
    const Matrix* slot =
        type == TS_WORLD ? &World : type == TS_VIEW ? &View : type == TS_PROJECTION ? &Projection : nullptr;
    if (slot == nullptr || matrix == nullptr) return ERR_INVALIDCALL;
    *matrix = *slot;
    return OK;
}

HRESULT DeviceCore::setViewport(const Viewport* viewport) {
    if (viewport == nullptr) return ERR_INVALIDCALL;
    RecordCall("SetViewport(%u, %u, %u, %u, %g, %g)", viewport->x, viewport->y, viewport->width, viewport->height,
               viewport->minZ, viewport->maxZ);
    // The sums below are taken in 64 bits so x + width cannot wrap past the check. For example, x
    // 0xFFFFFFFF with width 2 is refused rather than read as 1. Target must exist, so attach has
    // to have run.
    SurfaceDesc target;
    Target->GetDesc(&target);
    // A viewport reaching outside the target is refused, as Direct3D does.
    if (static_cast<uint64_t>(viewport->x) + viewport->width > target.width ||
        static_cast<uint64_t>(viewport->y) + viewport->height > target.height)
        return ERR_INVALIDCALL;
    // A viewport identical to the current one neither flushes nor reaches the backend.
    if (std::memcmp(&CurrentViewport, viewport, sizeof(Viewport)) == 0) return OK;
    flush();
    CurrentViewport = *viewport;
    Drawing->setViewport(*viewport);
    return OK;
}

HRESULT DeviceCore::getViewport(Viewport* viewport) const {
    if (viewport == nullptr) return ERR_INVALIDCALL;
    *viewport = CurrentViewport;
    return OK;
}

HRESULT DeviceCore::setTexture(DWORD stage, Texture* texture) {
    RecordCall("SetTexture(%u, %s)", stage, texture ? "texture" : "none");
    if (stage >= kStages) return ERR_INVALIDCALL;
    // Only the pointer is compared: setting the same texture again does nothing, even after its
    // contents changed.
    if (Textures[stage] == texture) return OK;
    flush();
    Textures[stage] = texture;
    // A texture without a backend handle, such as one in system memory, binds 0.
    Drawing->setTexture(stage, texture ? texture->handle() : 0);
    return OK;
}

HRESULT DeviceCore::setFvf(DWORD fvf) {
    RecordCall("SetFVF(0x%X)", fvf);
    // Layouts of unknown bits are refused. No flush is needed, because queueDraw compares the
    // layout with the pending batch itself.
    if (VertexSize(fvf) == 0) return ERR_INVALIDCALL;
    Fvf = fvf;
    return OK;
}

HRESULT DeviceCore::setStreamSource(VertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    RecordCall("SetStreamSource(%s, %u, %u)", buffer ? "buffer" : "none", offset, stride);
    // No reference is taken on the buffer; forget clears Stream when that buffer goes away.
    Stream = buffer;
    StreamOffset = offset;
    StreamStride = stride;
    return OK;
}

HRESULT DeviceCore::setLight(DWORD index, const Light* light) {
    if (light == nullptr) return ERR_INVALIDCALL;
    RecordCall("SetLight(%u, type %u)", index, light->type);
    // Bounds are checked after recording, so refused calls still show in the record.
    if (index >= kLights) return ERR_INVALIDCALL;
    // Unlike most setters this always flushes and forwards, even for an identical light.
    flush();
    Lights[index] = *light;
    Drawing->setLight(index, *light);
    return OK;
}

HRESULT DeviceCore::lightEnable(DWORD index, bool enable) {
    RecordCall("LightEnable(%u, %d)", index, enable ? 1 : 0);
    if (index >= kLights) return ERR_INVALIDCALL;
    if (LightsOn[index] == enable) return OK;
    flush();
    LightsOn[index] = enable;
    Drawing->enableLight(index, enable);
    return OK;
}

HRESULT DeviceCore::setMaterial(const Material* material) {
    if (material == nullptr) return ERR_INVALIDCALL;
    RecordCall("SetMaterial(%g %g %g %g)", material->diffuse.r, material->diffuse.g, material->diffuse.b,
               material->diffuse.a);
    // An identical material neither flushes nor reaches the backend.
    if (std::memcmp(&CurrentMaterial, material, sizeof(Material)) == 0) return OK;
    flush();
    CurrentMaterial = *material;
    Drawing->setMaterial(*material);
    return OK;
}

// --- draws -------------------------------------------------------------------

HRESULT DeviceCore::drawPrimitive(DWORD type, uint32_t startVertex, uint32_t primitiveCount) {
    RecordCall("DrawPrimitive(%u, %u, %u)", type, startVertex, primitiveCount);
    // A bound stream with a non-zero stride is required.
    if (Stream == nullptr || StreamStride == 0) return ERR_INVALIDCALL;
    // For example, offset 64, start 10 and stride 24 give begin 64 + 240 = 304. The math is 64-bit
    // so large starts cannot wrap past the size check.
    const uint64_t begin = StreamOffset + static_cast<uint64_t>(startVertex) * StreamStride;
    const uint64_t bytes = static_cast<uint64_t>(VerticesFor(type, primitiveCount)) * StreamStride;
    // The whole range must lie inside the buffer's bytes.
    if (begin + bytes > Stream->bytes().size()) return ERR_INVALIDCALL;
    return queueDraw(type, primitiveCount, Stream->bytes().data() + begin, StreamStride) ? OK : ERR_INVALIDCALL;
}

HRESULT DeviceCore::drawPrimitiveUP(DWORD type, uint32_t primitiveCount, const void* data, uint32_t stride) {
    RecordCall("DrawPrimitiveUP(%u, %u, %u)", type, primitiveCount, stride);
    // Caller memory must be present and have a stride.
    if (data == nullptr || stride == 0) return ERR_INVALIDCALL;
    return queueDraw(type, primitiveCount, static_cast<const uint8_t*>(data), stride) ? OK : ERR_INVALIDCALL;
}

bool DeviceCore::queueDraw(DWORD type, uint32_t primitiveCount, const uint8_t* data, uint32_t stride) {
    // Zero vertices, from an unknown type or from no primitives, refuses the draw.
    const uint32_t vertices = VerticesFor(type, primitiveCount);
    // The stride may exceed the layout's size but never fall short of it; FVF_COLORED, for
    // example, needs at least 24.
    if (vertices == 0 || Fvf == 0 || stride < static_cast<uint32_t>(VertexSize(Fvf))) return false;
    // While lost, a valid draw is accepted and dropped.
    if (isLost()) return true;
    // Unlit positions are moved by the world matrix here, so that draws
    // under different world matrices still go out as one.
    const bool inWorld = (Fvf & FVF_XYZRHW) == 0 && (Fvf & FVF_NORMAL) == 0;
    // A draw joins the batch only with the same layout, stride, list kind and world handling.
    // Otherwise the earlier batch goes out first. ListOf lets a strip or fan share a batch with
    // its list kind.
    if (!Pending.indices.empty() && (Pending.fvf != Fvf || Pending.stride != stride ||
                                     Pending.primitive != ListOf(type) || Pending.inWorld != inWorld))
        flush();
    Pending.fvf = Fvf;
    Pending.stride = stride;
    Pending.primitive = ListOf(type);
    Pending.inWorld = inWorld;
    // first marks where this draw's vertices begin, so only they are moved by the current world
    // matrix. The count is the appended bytes divided by the stride.
    const size_t first = Pending.vertices.size();
    AppendPrimitives(Pending, type, primitiveCount, data, stride);
    if (inWorld) MoveIntoWorld(World, Pending.vertices.data() + first, (Pending.vertices.size() - first) / stride, stride);
    return true;
}

void DeviceCore::flush() {
    // An empty batch is neither recorded nor drawn.
    if (Pending.indices.empty()) return;
    RecordCall("DrawBatch(%zu, %zu)", Pending.vertices.size() / Pending.stride, Pending.indices.size());
    // While lost the batch is discarded. Layout and stride stay set, and only the vertices and
    // indices are cleared.
    if (!isLost()) Drawing->draw(Pending);
    Pending.vertices.clear();
    Pending.indices.clear();
}

// --- resources ---------------------------------------------------------------

bool DeviceCore::fits(uint32_t bytes) const { return UsedTextureBytes + bytes <= Plan.videoMemoryBytes; }

// Clamped at 0 when usage already meets or exceeds the budget.
uint32_t DeviceCore::availableTextureMem() const {
    return UsedTextureBytes >= Plan.videoMemoryBytes ? 0 : static_cast<uint32_t>(Plan.videoMemoryBytes - UsedTextureBytes);
}

HRESULT DeviceCore::createTexture(uint32_t width, uint32_t height, uint32_t levels, DWORD usage, DWORD format,
                                  DWORD pool, Texture** texture) {
    RecordCall("CreateTexture(%u, %u, %u, %u, %u, %u)", width, height, levels, usage, format, pool);
    if (texture == nullptr) return ERR_INVALIDCALL;
    *texture = nullptr;
    const bool renderTarget = (usage & USAGE_RENDERTARGET) != 0;
    // Depth formats fail here because they have no pixel size. Pools above system memory are
    // refused, and render targets must be in the default pool.
    if (BytesPerPixel(format) == 0 || !ProfileAllowsFormat(Plan.profile, format) ||
        !TextureSizeAllowed(DeviceCaps, width, height) || pool > POOL_SYSTEMMEM ||
        (renderTarget && pool != POOL_DEFAULT))
        return ERR_INVALIDCALL;
    // ERR_NOTAVAILABLE tells an unsupported target format apart from bad arguments.
    if (renderTarget && !Drawing->canRenderTo(format)) return ERR_NOTAVAILABLE;
    // A level count of 0 is taken as one level. The unique_ptr frees the texture on every early
    // return below.
    auto made = std::make_unique<Texture>(this, format, width, height, levels == 0 ? 1 : levels, usage, pool);
    // System-memory textures get no backend handle and do not count against the budget.
    if (pool != POOL_SYSTEMMEM) {
        // The budget is checked before the backend is asked, and a handle of 0 from the backend
        // also reads as out of memory.
        if (!fits(made->byteSize())) return ERR_OUTOFVIDEOMEMORY;
        made->setHandle(Drawing->createTexture(format, width, height, made->GetLevelCount(), renderTarget));
        if (made->handle() == 0) return ERR_OUTOFVIDEOMEMORY;
        UsedTextureBytes += made->byteSize();
    }
    // Only textures that got this far are tracked and handed out.
    Live.insert(made.get());
    *texture = made.release();
    return OK;
}

HRESULT DeviceCore::createVertexBuffer(uint32_t length, DWORD usage, DWORD fvf, DWORD pool, VertexBuffer** buffer) {
    RecordCall("CreateVertexBuffer(%u, %u, 0x%X, %u)", length, usage, fvf, pool);
    // Zero-length buffers are refused; other sizes are not checked against any budget.
    if (buffer == nullptr || length == 0) return ERR_INVALIDCALL;
    *buffer = new VertexBuffer(this, length, usage, fvf, pool);
    Live.insert(*buffer);
    return OK;
}

HRESULT DeviceCore::createPixelShader(const DWORD* tokens, PixelShader** shader) {
    RecordCall("CreatePixelShader()");
    if (shader == nullptr) return ERR_INVALIDCALL;
    *shader = nullptr;
    std::string text;
    // Malformed tokens are refused before the fault plan is consulted.
    if (!UnpackPixelShader(tokens, &text)) return ERR_INVALIDCALL;
    // A planned failure fails creation only for tokens that would otherwise be valid.
    if (Plan.shaderCreationFails) return E_FAIL;
    const uint32_t program = Drawing->createProgram(text);
    // A program the backend cannot compile reads as an invalid call.
    if (program == 0) return ERR_INVALIDCALL;
    const size_t count = PixelShaderTokenCount(tokens, 2 + text.size() / 4 + 2);
    *shader = new PixelShader(this, program, std::vector<uint32_t>(tokens, tokens + count));
    Live.insert(*shader);
    return OK;
}

HRESULT DeviceCore::setPixelShader(PixelShader* shader) {
    RecordCall("SetPixelShader(%s)", shader ? "shader" : "none");
    // Setting the same shader again does nothing; a null shader binds program 0.
    if (Shader == shader) return OK;
    flush();
    Shader = shader;
    Drawing->setProgram(shader ? shader->program() : 0);
    return OK;
}

HRESULT DeviceCore::setPixelShaderConstant(uint32_t start, const float* values, uint32_t count) {
    RecordCall("SetPixelShaderConstantF(%u, %u)", start, count);
    // Any range reaching past kShaderConstants is refused.
    if (values == nullptr || start + count > kShaderConstants) return ERR_INVALIDCALL;
    // Constants always flush and forward, with no comparison. Each register takes four floats, so
    // values holds 4 × count floats.
    flush();
    for (uint32_t i = 0; i < count; ++i) {
        std::memcpy(Constants[start + i].data(), values + 4 * i, 4 * sizeof(float));
        Drawing->setProgramConstant(start + i, values + 4 * i);
    }
    return OK;
}

HRESULT DeviceCore::createQuery(DWORD type, Query** query) {
    RecordCall("CreateQuery(%u)", type);
    // Only event queries exist.
    if (type != QUERYTYPE_EVENT) return ERR_NOTAVAILABLE;
    if (query == nullptr) return OK;  // asks whether the type exists
    *query = new Query(this);
    Live.insert(*query);
    return OK;
}

// Takes a resource off the device's books. Textures are unbound from every stage and their backend
// handle and budget bytes freed. Shaders are unbound and their program deleted. A vertex buffer is
// cleared from the stream. Flushing first sends queued draws while the texture or program still
// exists.
void DeviceCore::forget(Resource* resource) {
    Live.erase(resource);
    // A resource whose bytes were held must not stay held after it is gone.
    if (resource == HeldBytes) HeldBytes = nullptr;
    if (auto* texture = dynamic_cast<Texture*>(resource)) {
        flush();
        for (DWORD stage = 0; stage < kStages; ++stage) {
            if (Textures[stage] != texture) continue;
            Textures[stage] = nullptr;
            Drawing->setTexture(stage, 0);
        }
        // Only textures that got a backend handle counted against the budget.
        if (texture->handle() != 0) {
            Drawing->deleteTexture(texture->handle());
            UsedTextureBytes -= texture->byteSize();
        }
    } else if (auto* shader = dynamic_cast<PixelShader*>(resource)) {
        flush();
        if (Shader == shader) {
            Shader = nullptr;
            // Program 0 binds none.
            Drawing->setProgram(0);
        }
        Drawing->deleteProgram(shader->program());
    } else if (resource == Stream) {
        // The stream holds no reference, so only the pointer is cleared.
        Stream = nullptr;
    }
}

// Readies a texture's bytes for a lock. At most one texture is held at a time, so switching to
// another gives the previous one's bytes up first. Bytes dropped earlier are read back from the
// backend; false when that read fails.
bool DeviceCore::holdBytes(Texture* texture) {
    if (HeldBytes != texture) releaseHeldBytes();
    if (texture->bytesDropped() && !readBytesBack(texture)) return false;
    // Only bytes that come back exactly are given up: the pictures' 8-bit
    // channels. A 16-bit texel read back through 8 bits may come back one
    // step off.
    const DWORD format = texture->format();
    const bool exact = format == FMT_A8R8G8B8 || format == FMT_X8R8G8B8 || format == FMT_R8G8B8;
    // Held only for managed textures with a backend handle that do not keep their bytes, in exact
    // formats.
    if (texture->pool() == POOL_MANAGED && texture->handle() != 0 && !texture->keepsBytes() && exact)
        HeldBytes = texture;
    return true;
}

bool DeviceCore::readBytesBack(Texture* texture) {
    // Each level is read through the backend straight into that level's own buffer at its pitch.
    const bool read = texture->restoreBytes([&](uint32_t index, Texture::Level& level) {
        return Drawing->readTexture(texture->handle(), index,
                                    TextureImage{texture->format(), level.width, level.height, level.pitch,
                                                 level.bytes.data()});
    });
    // After any failed level the bytes are dropped again, so a half-restored texture is never
    // left.
    if (!read) texture->dropBytes();
    return read;
}

void DeviceCore::releaseHeldBytes() {
    Texture* texture = HeldBytes;
    // HeldBytes is cleared first, even when the bytes are kept below.
    HeldBytes = nullptr;
    // Bytes stay when a level is locked or when the backend cannot read textures back.
    if (texture == nullptr || texture->anyLevelLocked() || !Drawing->canReadTextures()) return;
    texture->dropBytes();
}

void DeviceCore::uploadLevel(Texture* texture, uint32_t index) {
    // Textures without a backend handle have nothing to upload.
    if (texture->handle() == 0) return;
    // Flushing first makes queued draws use the old contents.
    flush();
    Texture::Level& level = texture->level(index);
    Drawing->uploadTexture(texture->handle(), index,
                           TextureImage{texture->format(), level.width, level.height, level.pitch, level.bytes.data()});
}

// --- targets -----------------------------------------------------------------

HRESULT DeviceCore::getBackBuffer(Surface** surface) {
    if (surface == nullptr) return ERR_INVALIDCALL;
    // The caller gets its own reference.
    BackBuffer->AddRef();
    *surface = BackBuffer;
    return OK;
}

HRESULT DeviceCore::setRenderTarget(Surface* surface) {
    // The record names which kind of surface was bound.
    RecordCall("SetRenderTarget(%s)", surface == nullptr ? "none" : surface == BackBuffer ? "back buffer" : "texture");
    // Null targets, texture levels without render-target usage and depth surfaces are refused.
    if (surface == nullptr) return ERR_INVALIDCALL;
    const bool isTexture = surface->kind() == Surface::Kind::TextureLevel;
    if (isTexture && !(surface->texture()->usage() & USAGE_RENDERTARGET)) return ERR_INVALIDCALL;
    if (surface->kind() == Surface::Kind::Depth) return ERR_INVALIDCALL;
    flush();
    retarget(surface);
    // Texture targets are bound by handle and the back buffer by 0.
    Drawing->setRenderTarget(isTexture ? surface->texture()->handle() : 0);
    SurfaceDesc desc;
    surface->GetDesc(&desc);
    // The viewport is reset to the whole new target without any comparison.
    CurrentViewport = Viewport{0, 0, desc.width, desc.height, 0, 1};
    Drawing->setViewport(CurrentViewport);
    return OK;
}

HRESULT DeviceCore::getRenderTarget(Surface** surface) {
    if (surface == nullptr) return ERR_INVALIDCALL;
    // Target is always set once attach has run; the caller gets its own reference.
    Target->AddRef();
    *surface = Target;
    return OK;
}

// A depth surface of its own lives in the default pool like the targets it
// goes with. The OpenGL backend draws texture targets without a depth
// buffer: the surface holds the place and the format.
HRESULT DeviceCore::createDepthStencilSurface(uint32_t width, uint32_t height, DWORD format, Surface** surface) {
    RecordCall("CreateDepthStencilSurface(%u, %u, %u)", width, height, format);
    // Zero sizes and non-depth formats are refused.
    if (surface == nullptr || width == 0 || height == 0 || DepthBits(format) == 0) return ERR_INVALIDCALL;
    // Unlike textures, depth surfaces cannot be created while lost.
    if (isLost()) return ERR_DEVICELOST;
    *surface = new Surface(this, Surface::Kind::Depth, format, width, height);
    Live.insert(*surface);
    return OK;
}

HRESULT DeviceCore::setDepthStencilSurface(Surface* surface) {
    RecordCall("SetDepthStencilSurface(%s)", surface ? "surface" : "none");
    // AddRef comes before Release, as in retarget. A null surface unbinds the depth surface.
    if (surface) surface->AddRef();
    if (DepthStencil) DepthStencil->Release();
    DepthStencil = surface;
    return OK;
}

HRESULT DeviceCore::getDepthStencilSurface(Surface** surface) {
    if (surface == nullptr) return ERR_INVALIDCALL;
    // With no depth surface bound, the answer is ERR_NOTAVAILABLE rather than a null success.
    if (DepthStencil == nullptr) return ERR_NOTAVAILABLE;
    DepthStencil->AddRef();
    *surface = DepthStencil;
    return OK;
}

HRESULT DeviceCore::readTarget(uint32_t handle, uint32_t left, uint32_t top, const TextureImage& out) {
    // Flushing first makes the read see every queued draw.
    flush();
    if (isLost()) return ERR_DEVICELOST;
    return Drawing->readPixels(handle, left, top, out) ? OK : ERR_INVALIDCALL;
}

HRESULT DeviceCore::getRenderTargetData(Surface* source, Surface* destination) {
    RecordCall("GetRenderTargetData()");
    // The destination must be a level of a system-memory texture, with the same width, height and
    // format as the source.
    if (source == nullptr || destination == nullptr || destination->kind() != Surface::Kind::TextureLevel ||
        destination->texture()->pool() != POOL_SYSTEMMEM)
        return ERR_INVALIDCALL;
    SurfaceDesc from, to;
    source->GetDesc(&from);
    destination->GetDesc(&to);
    if (from.width != to.width || from.height != to.height || from.format != to.format) return ERR_INVALIDCALL;
    uint32_t handle = 0;
    // The source is either a render-target texture level, read by its handle, or the back buffer,
    // read by handle 0; other kinds are refused.
    if (source->kind() == Surface::Kind::TextureLevel) {
        if (!(source->texture()->usage() & USAGE_RENDERTARGET)) return ERR_INVALIDCALL;
        handle = source->texture()->handle();
    } else if (source->kind() != Surface::Kind::BackBuffer) {
        return ERR_INVALIDCALL;
    }
    Texture::Level& level = destination->texture()->level(destination->levelIndex());
    // The read lands in the destination level's own bytes at its pitch, from the target's top-left
    // corner.
    return readTarget(handle, 0, 0, TextureImage{to.format, to.width, to.height, level.pitch, level.bytes.data()});
}

// Only the rectangle is read: a lock of a corner does not cost a read-back
// of the whole back buffer.
bool DeviceCore::readBackBuffer(const Rect& rect, std::vector<uint8_t>* bytes, int32_t pitch) {
    // The rectangle is taken as ordered, with bottom at or below top and right at or past left.
    const auto rows = static_cast<uint32_t>(rect.bottom - rect.top);
    // The buffer is zeroed and sized for whole rows of pitch bytes.
    bytes->assign(static_cast<size_t>(pitch) * rows, 0);
    // The image starts left × bytes-per-pixel bytes into the buffer, so the rectangle sits at its
    // own columns within full-width rows. For example, left 10 in X8R8G8B8 starts 40 bytes in.
    const TextureImage image{Parameters.backBufferFormat, static_cast<uint32_t>(rect.right - rect.left), rows, pitch,
                             bytes->data() + static_cast<size_t>(rect.left) * BytesPerPixel(Parameters.backBufferFormat)};
    // Any failure, device loss included, reads as false.
    return readTarget(0, static_cast<uint32_t>(rect.left), static_cast<uint32_t>(rect.top), image) == OK;
}

HRESULT DeviceCore::getDeviceCaps(Caps* caps) const {
    // The caller gets a copy of the caps built at attach.
    if (caps == nullptr) return ERR_INVALIDCALL;
    *caps = DeviceCaps;
    return OK;
}

}  // namespace d3d
